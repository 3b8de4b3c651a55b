#pragma once

#include "platform/core/field_set.hpp"

namespace tolvaro {

class Random;

/// A value drawn between two bounds; scene data gives one number (both bounds) or [min, max].
struct FloatRange {
    float min = 0;
    float max = 0;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // both bounds
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}

    float draw(Random& random) const;
};

template <>
struct FieldCodec<FloatRange> {
    static void read(const Value& v, FloatRange& out, BindContext&) {
        if (v.isNumber()) {
            out = FloatRange(field_detail::number(v));
            return;
        }
        float n[2] = {0, 0};
        field_detail::numbers(v, n, 2, "a number or a list [min, max]");
        out = FloatRange(n[0], n[1]);
    }
    static Value write(const FloatRange& r) {
        return r.min == r.max ? Value(r.min) : Value(Value::Array{r.min, r.max});
    }
};

}  // namespace tolvaro
