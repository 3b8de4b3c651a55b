// The float functions the simulation draws on, computed the same on every machine.
//
// A run replays from its presses only if every step comes out the same to the last bit, on the
// desktop and in the browser alike; the C libraries there (glibc's, and the browser build's)
// round sines, arc tangents and powers differently in the last bit now and then, and Box2D turns
// every body with sinf and cosf each step. So these definitions take the C library's place: the
// program's objects come before the library in every link, and the desktop program also exports
// them, so that the shared Box2D library binds to them too (see CMakeLists.txt).
//
// Each works in double precision with only + - * / and exact operations, in a fixed order, and
// rounds once to float at the end: well within an ulp of float, and the same everywhere
// (the build keeps the compiler from fusing multiplies and adds; see CMakeLists.txt).
//
// No <cmath> here: its declarations of these names would clash with these definitions.

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 in two parts: the first has zeros in its low bits, so k * kHalfPiHigh is exact.
constexpr double kHalfPiHigh = 1.57079632673412561417;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kTwoOverPi = 0.63661977236758134308;

constexpr float kNaN = __builtin_nanf("");

bool isNaN(double v) {
    return v != v;
}

// sin and cos of |r| <= pi/4, by their series to the 15th and 16th power.
double sinSeries(double r) {
    const double r2 = r * r;
    double s = -1.0 / 1307674368000.0;
    s = s * r2 + 1.0 / 6227020800.0;
    s = s * r2 - 1.0 / 39916800.0;
    s = s * r2 + 1.0 / 362880.0;
    s = s * r2 - 1.0 / 5040.0;
    s = s * r2 + 1.0 / 120.0;
    s = s * r2 - 1.0 / 6.0;
    return r + r * r2 * s;
}

double cosSeries(double r) {
    const double r2 = r * r;
    double c = 1.0 / 20922789888000.0;
    c = c * r2 - 1.0 / 87178291200.0;
    c = c * r2 + 1.0 / 479001600.0;
    c = c * r2 - 1.0 / 3628800.0;
    c = c * r2 + 1.0 / 40320.0;
    c = c * r2 - 1.0 / 720.0;
    c = c * r2 + 1.0 / 24.0;
    c = c * r2 - 0.5;
    return 1.0 + r2 * c;
}

// sin and cos of x at once: x = k pi/2 + r with |r| <= pi/4, then the quadrant k picks.
void sinCos(double x, double& s, double& c) {
    const double k = __builtin_floor(x * kTwoOverPi + 0.5);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double sr = sinSeries(r), cr = cosSeries(r);
    // The quadrant from k without converting a huge double to an integer.
    const double quarter = k - 4.0 * __builtin_floor(k * 0.25);
    const int q = static_cast<int>(quarter);
    switch (q) {
        case 0:
            s = sr, c = cr;
            break;
        case 1:
            s = cr, c = -sr;
            break;
        case 2:
            s = -sr, c = -cr;
            break;
        default:
            s = -cr, c = sr;
            break;
    }
}

// atan of 0 <= t <= 1.
double atanUnit(double t) {
    // Above tan(pi/8), turn by pi/4: atan t = pi/4 + atan((t - 1) / (t + 1)).
    double base = 0;
    if (t > 0.41421356237309504880) {
        t = (t - 1.0) / (t + 1.0);
        base = kPi / 4;
    }
    // |t| <= tan(pi/8): the series to the 41st power is far below a double's ulp.
    const double t2 = t * t;
    double sum = 0;
    for (int n = 41; n >= 3; n -= 2) sum = sum * t2 + ((n / 2) % 2 == 0 ? 1.0 : -1.0) / n;
    return base + (t + t * t2 * sum);
}

double atan2Double(double y, double x) {
    if (isNaN(x) || isNaN(y)) return kNaN;
    if (y == 0) {
        if (__builtin_signbit(x)) return __builtin_signbit(y) ? -kPi : kPi;
        return y;  // keeps the sign of a zero
    }
    if (x == 0) return y > 0 ? kHalfPi : -kHalfPi;
    const double ay = y < 0 ? -y : y, ax = x < 0 ? -x : x;
    double a = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
    if (x < 0) a = kPi - a;
    return y < 0 ? -a : a;
}

// e to the x for the finite doubles powf and expf need.
double expDouble(double x) {
    if (x > 709) return __builtin_inf();
    if (x < -745) return 0;
    const double k = __builtin_floor(x / kLn2 + 0.5);
    const double r = (x - k * kLn2High) - k * kLn2Low;
    // |r| <= ln 2 / 2: the series 1 + r (1 + r/2 (1 + r/3 (...))) to the 14th power.
    double e = 1.0;
    for (int n = 14; n >= 1; --n) e = 1.0 + e * r / n;
    return __builtin_ldexp(e, static_cast<int>(k));
}

// The natural logarithm of a finite x > 0.
double logDouble(double x) {
    int e = 0;
    double m = __builtin_frexp(x, &e);  // x = m 2^e, 0.5 <= m < 1
    if (m < 0.70710678118654752440) {
        m *= 2;
        e -= 1;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.1716.
    const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double sum = 0;
    for (int n = 31; n >= 3; n -= 2) sum = sum * s2 + 1.0 / n;
    return e * kLn2 + 2.0 * (s + s * s2 * sum);
}

bool isOddInteger(double y) {
    if (y != __builtin_floor(y)) return false;
    const double half = y * 0.5;
    return half != __builtin_floor(half);
}

}  // namespace

extern "C" {

float sinf(float x) {
    if (isNaN(x) || x == __builtin_inff() || x == -__builtin_inff()) return kNaN;
    if (x == 0) return x;
    double s, c;
    sinCos(x, s, c);
    return static_cast<float>(s);
}

float cosf(float x) {
    if (isNaN(x) || x == __builtin_inff() || x == -__builtin_inff()) return kNaN;
    double s, c;
    sinCos(x, s, c);
    return static_cast<float>(c);
}

void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}

float atan2f(float y, float x) {
    return static_cast<float>(atan2Double(y, x));
}

float expf(float x) {
    if (isNaN(x)) return x;
    return static_cast<float>(expDouble(x));
}

float powf(float x, float y) {
    if (y == 0 || x == 1) return 1;
    if (isNaN(x) || isNaN(y)) return kNaN;
    if (x == 0) {
        if (y > 0) return isOddInteger(y) ? x : 0.0f;
        return isOddInteger(y) && __builtin_signbit(x) ? -__builtin_inff() : __builtin_inff();
    }
    const double ax = x < 0 ? -static_cast<double>(x) : static_cast<double>(x);
    const float inf = __builtin_inff();
    if (y == inf || y == -inf) {
        if (ax == 1) return 1;
        return (ax > 1) == (y > 0) ? inf : 0.0f;
    }
    if (x == inf || x == -inf) {
        const bool negative = x < 0 && isOddInteger(y);
        if (y < 0) return negative ? -0.0f : 0.0f;
        return negative ? -inf : inf;
    }
    if (x < 0 && y != __builtin_floorf(y)) return kNaN;
    const double v = expDouble(static_cast<double>(y) * logDouble(ax));
    return static_cast<float>(x < 0 && isOddInteger(y) ? -v : v);
}

}  // extern "C"
