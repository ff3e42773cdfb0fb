#pragma once
// A queue of at most `capacity` elements over one array: the oldest is dropped in constant time,
// the newest is added at the back, and element i (0 the oldest) is reached directly. The array
// grows by doubling up to the capacity, so a short queue holds little memory.

#include <cassert>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace framework::app {

template <class T>
class Ring {
public:
  explicit Ring(std::size_t capacity) : _capacity(capacity) { assert(capacity > 0); }

  std::size_t size() const { return _count; }
  bool empty() const { return _count == 0; }
  bool full() const { return _count == _capacity; }
  std::size_t capacity() const { return _capacity; }

  T& operator[](std::size_t i) { return _slots[Slot(i)]; }
  const T& operator[](std::size_t i) const { return _slots[Slot(i)]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[_count - 1]; }
  const T& back() const { return (*this)[_count - 1]; }

  // Adds `value` as the newest element; the ring must not be full.
  T& push_back(T value) {
    assert(!full());
    if (_count == _slots.size()) Grow();
    T& slot = _slots[(_first + _count) % _slots.size()];
    slot = std::move(value);
    ++_count;
    return slot;
  }
  // Drops the oldest element (its slot is emptied, so what it held is freed at once).
  void pop_front() {
    assert(!empty());
    _slots[_first] = T();
    _first = (_first + 1) % _slots.size();
    --_count;
  }
  void clear() {
    _slots.clear();
    _first = 0;
    _count = 0;
  }

  template <class Owner, class Value>
  class Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;
    Iterator() = default;
    Iterator(Owner* ring, std::size_t i) : _ring(ring), _i(i) {}
    reference operator*() const { return (*_ring)[_i]; }
    pointer operator->() const { return &(*_ring)[_i]; }
    Iterator& operator++() {
      ++_i;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++_i;
      return before;
    }
    bool operator==(const Iterator& other) const { return _i == other._i; }

  private:
    Owner* _ring = nullptr;
    std::size_t _i = 0;
  };
  using iterator = Iterator<Ring, T>;
  using const_iterator = Iterator<const Ring, const T>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, _count}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, _count}; }

private:
  std::size_t Slot(std::size_t i) const {
    assert(i < _count);
    return (_first + i) % _slots.size();
  }
  void Grow() {
    std::vector<T> slots;
    const std::size_t doubled = _slots.empty() ? 16 : _slots.size() * 2;
    const std::size_t size = doubled < _capacity ? doubled : _capacity;
    slots.reserve(size);
    for (std::size_t i = 0; i < _count; ++i) slots.push_back(std::move((*this)[i]));
    slots.resize(size);
    _slots = std::move(slots);
    _first = 0;
  }

  std::size_t _capacity;
  std::vector<T> _slots;
  std::size_t _first = 0;
  std::size_t _count = 0;
};

}  // namespace framework::app
