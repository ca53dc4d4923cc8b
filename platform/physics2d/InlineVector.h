#pragma once
// Internal: a vector of plain values whose first N live inside it. The slot records keep
// short lists (a body's shapes, a shape's pieces, the triggers it is inside) that nearly
// always hold one or two entries: in place, a droplet coming to life reaches no malloc for
// them, and a record costs no heap block of its own. Past N the values move to the heap.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine::physics2d {

template <class T, std::size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "plain values only: they are moved as bytes");
    static_assert(N > 0);

  public:
    InlineVector() = default;
    InlineVector(const InlineVector& other) { Append(other.begin(), other.size()); }
    InlineVector(InlineVector&& other) noexcept { Take(other); }
    InlineVector& operator=(const InlineVector& other) {
        if (this != &other) {
            clear();
            Append(other.begin(), other.size());
        }
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this != &other) {
            heap_.reset();
            capacity_ = N;
            size_ = 0;
            Take(other);
        }
        return *this;
    }

    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T* data() { return heap_ ? heap_.get() : local_; }
    const T* data() const { return heap_ ? heap_.get() : local_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }

    void push_back(const T& value) {
        if (size_ == capacity_) Grow(2 * capacity_);
        data()[size_++] = value;
    }
    void clear() { size_ = 0; }  // keeps the room it has
    void reserve(std::size_t wanted) {
        if (wanted > capacity_) Grow(wanted);
    }
    /// Removes [first, last), keeping the order of the rest.
    T* erase(T* first, T* last) {
        T* kept = std::move(last, end(), first);
        size_ = static_cast<std::size_t>(kept - data());
        return first;
    }

  private:
    void Grow(std::size_t wanted) {
        std::unique_ptr<T[]> bigger(new T[wanted]);  // left uninitialised: copied over below
        if (size_ > 0) std::memcpy(bigger.get(), data(), size_ * sizeof(T));
        heap_ = std::move(bigger);
        capacity_ = wanted;
    }
    void Append(const T* values, std::size_t count) {
        reserve(size_ + count);
        if (count > 0) std::memcpy(data() + size_, values, count * sizeof(T));
        size_ += count;
    }
    void Take(InlineVector& other) noexcept {
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            capacity_ = other.capacity_;
        } else if (other.size_ > 0) {
            std::memcpy(local_, other.local_, other.size_ * sizeof(T));
        }
        size_ = std::exchange(other.size_, 0);
        other.capacity_ = N;
    }

    T local_[N];
    std::unique_ptr<T[]> heap_;
    std::size_t capacity_ = N;
    std::size_t size_ = 0;
};

/// Removes the values `pred` holds for, keeping the order of the rest.
template <class T, std::size_t N, class Pred>
void EraseIf(InlineVector<T, N>& v, Pred pred) {
    v.erase(std::remove_if(v.begin(), v.end(), pred), v.end());
}

}  // namespace engine::physics2d
