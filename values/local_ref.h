// Shared ownership for what only the interpreter's thread touches: plans, memos and caches that a
// statement holds while it runs, because what it runs may drop them from where they are kept.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace wagora {

namespace local_ref_detail {

// The count beside the value, alike for every T so that a reference to T can become a reference
// to const T without a new box.
struct Counted {
  long count = 1;
  void (*destroy)(Counted*);
};

}  // namespace local_ref_detail

// Like std::shared_ptr, with a plain count: taking and dropping a reference is an increment and
// a decrement instead of two atomic operations, which matters on paths that run per call. Never
// hand one to another thread. As with std::shared_ptr, the type may be incomplete where a
// reference is only held, copied or dropped.
template <typename T>
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer

  template <typename... Args>
  static LocalRef Make(Args&&... args) {
    auto* box = new Box(std::forward<Args>(args)...);
    LocalRef ref;
    ref.count_ = box;
    ref.value_ = &box->value;
    return ref;
  }

  LocalRef(const LocalRef& other) : count_(other.count_), value_(other.value_) {
    if (count_) ++count_->count;
  }
  // A reference to a value as a reference to the same value made const: a plan is filled in
  // through the first and shared through the second.
  template <typename U>
  requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) LocalRef(LocalRef<U> other)
  noexcept  // NOLINT(google-explicit-constructor): as shared_ptr does
      : count_(std::exchange(other.count_, nullptr)),
        value_(std::exchange(other.value_, nullptr)) {}
  LocalRef(LocalRef&& other) noexcept
      : count_(std::exchange(other.count_, nullptr)),
        value_(std::exchange(other.value_, nullptr)) {}
  LocalRef& operator=(LocalRef other) noexcept {
    std::swap(count_, other.count_);
    std::swap(value_, other.value_);
    return *this;
  }
  ~LocalRef() {
    if (count_ && --count_->count == 0) count_->destroy(count_);
  }

  T* get() const { return value_; }
  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }
  explicit operator bool() const { return value_ != nullptr; }

 private:
  template <typename U>
  friend class LocalRef;
  using Counted = local_ref_detail::Counted;
  struct Box : Counted {
    template <typename... Args>
    explicit Box(Args&&... args)
        : Counted{1, [](Counted* self) { delete static_cast<Box*>(self); }},
          value(std::forward<Args>(args)...) {}
    T value;
  };

  Counted* count_ = nullptr;
  T* value_ = nullptr;
};

}  // namespace wagora
