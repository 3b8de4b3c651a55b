/*
 * Copies the shared session record out and back through one field list, so a field missing there
 * is neither captured nor restored.
 */
#include "state/general_snapshot.hpp"

#include "state/general.hpp"

namespace tolvaro {

GeneralSnapshot GeneralSnapshot::capture() {
    GeneralSnapshot s;
    const General live;
    forEachField([](const char*, const auto& field, auto& kept) { kept = field; }, live, s);
    return s;
}

void GeneralSnapshot::restore() const {
    General live;
    forEachField([](const char*, const auto& kept, auto& field) { field = kept; }, *this, live);
}

}  // namespace tolvaro
