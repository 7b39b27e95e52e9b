// Small helpers shared by the technology operations (not part of the
// framework's interface).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

#include "orient.h"
#include "records.h"

namespace fw::tech {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kZero = 1e-6;  // zero lengths, parallelism, closed test

// A 2D vector for the arithmetic of the operations.
struct Vec {
    double x;
    double y;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(double s, Vec a) { return {s * a.x, s * a.y}; }
inline double Length(Vec a) { return std::hypot(a.x, a.y); }
inline Vec At(const ContourVertex& v) { return {v.x, v.y}; }
// Right-hand normal (dy, -dx) of a direction, unscaled.
inline Vec RightOf(Vec d) { return {d.y, -d.x}; }
// Unit vector, or the vector itself when it is not longer than kZero.
inline Vec UnitOrSelf(Vec d) {
    const double l = Length(d);
    return l > kZero ? (1.0 / l) * d : d;
}

inline ContourVertex VertexXY(double x, double y) {
    ContourVertex v{};
    v.x = x;
    v.y = y;
    return v;
}
inline ContourVertex VertexXY(Vec p) { return VertexXY(p.x, p.y); }

// The point at fractional index t of a chain: between vertex floor(t) and
// floor(t) + 1 at the fraction t - floor(t); the last vertex from there on.
inline Vec PointAtIndex(const ContourVertex* chain, int32_t count, double t) {
    if (t <= 0 || count < 2) return At(chain[0]);
    const double f = std::floor(t);
    if (f >= count - 1) return At(chain[count - 1]);
    const auto i = int32_t(f);
    const Vec a = At(chain[i]);
    const Vec b = At(chain[i + 1]);
    return a + (t - f) * (b - a);
}

// An array made by AllocArray, released at the end of its scope unless it is
// handed on with Release().
template <typename T>
class WorkArray {
public:
    explicit WorkArray(int64_t n) : items_(n > 0 ? static_cast<T*>(AllocArray(n, sizeof(T))) : nullptr) {}
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    ~WorkArray() { ReleaseArray(items_); }
    T* get() const { return items_; }
    T& operator[](int64_t i) const { return items_[i]; }
    explicit operator bool() const { return items_ != nullptr; }
    T* Release() { return std::exchange(items_, nullptr); }

private:
    T* items_;
};

// A block of exactly n records copied from source (null for n <= 0 or when
// memory runs out).  The copy writes every byte, so the block is not zeroed
// first.
template <typename T>
T* CopyBlock(const T* source, int32_t n) {
    if (n <= 0) return nullptr;
    T* block = static_cast<T*>(AllocArrayUnset(n, sizeof(T)));
    if (block) std::memcpy(static_cast<void*>(block), source, sizeof(T) * size_t(n));
    return block;
}

// Releases what an output (array, count) holds and leaves it empty.
template <typename T>
void ClearOutput(T** array, int32_t* count) {
    ReleaseArray(*array);
    *array = nullptr;
    *count = 0;
}

// Reverses a vertex chain for the lifetime of the guard when bit 0 of flags
// is set, so that every return puts it back into the given order.
class ReverseGuard {
public:
    ReverseGuard(ContourVertex* chain, int32_t count, int32_t flags)
        : chain_(chain), count_(count), on_((flags & 1) != 0 && chain && count > 0) {
        if (on_) ReverseVertices(chain_, count_);
    }
    ReverseGuard(const ReverseGuard&) = delete;
    ReverseGuard& operator=(const ReverseGuard&) = delete;
    ~ReverseGuard() { Restore(); }
    // Puts the chain back now (the guard then does nothing more).
    void Restore() {
        if (on_) ReverseVertices(chain_, count_);
        on_ = false;
    }

private:
    ContourVertex* chain_;
    int32_t count_;
    bool on_;
};

}  // namespace fw::tech
