#pragma once

#include <stdexcept>
#include <string>

namespace tolvaro {

/// A scene file that cannot be loaded; the message names the file, the object and the field.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tolvaro
