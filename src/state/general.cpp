/*
 * Dumps the shared session record by walking the snapshot's field list, and resets it from the
 * start-up snapshot.
 */
#include "state/general.hpp"

namespace tolvaro {

namespace {
Value valueOf(const Vec3& v) {
    return Value::Array{v.x, v.y, v.z};
}
Value valueOf(const Quat& q) {
    return Value::Array{q.x, q.y, q.z, q.w};
}
// Takes the scalar and string fields; for Vec3 and Quat the plain overloads above win over the
// template.
template <class T>
Value valueOf(const T& v) {
    return Value(v);
}
}  // namespace

Value General::toValue() {
    Value v = Value::Object{};
    const General live;
    GeneralSnapshot::forEachField(
        [&](const char* name, const auto& field) { v.set(name, valueOf(field)); }, live);
    return v;
}

void General::restoreDefaults() {
    kStart.restore();
}

}  // namespace tolvaro
