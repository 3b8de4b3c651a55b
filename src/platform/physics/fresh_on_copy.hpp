#pragma once

namespace tolvaro {

/// Run-time state of a component (Box2D handles, bookkeeping) that a copy must not share:
/// copying gives a fresh default value, so a cloned component keeps only its settings.
template <class T>
class FreshOnCopy {
  public:
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    void reset() { value_ = T{}; }

  private:
    T value_{};
};

}  // namespace tolvaro
