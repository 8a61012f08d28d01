// The lifetime token: the one way a callback that may outlive its owner
// finds out that the owner is gone. The owner holds a Lifetime (usually a
// member, so it dies with the owner); a callback it hands out is wrapped by
// Guard and does nothing once the owner is destroyed, or once the owner has
// called Renew (a new attempt, a reset, an owner that was let go). Code that
// has to test rather than wrap (a routine between its steps, a ticket carried
// in a callback's parameter) keeps a LifetimeWatch instead.
//
// Guards and watches are copyable and may be kept anywhere; they are called
// and tested on the owner's thread (the main thread), as the owner is
// destroyed and renewed there.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// Whether the attempt of the Lifetime it was taken from still holds. A
// default watch never does.
class LifetimeWatch {
 public:
  LifetimeWatch() = default;
  bool Alive() const { return !m_token.expired(); }
  bool Expired() const { return m_token.expired(); }

 private:
  friend class Lifetime;
  explicit LifetimeWatch(std::weak_ptr<const void> token) : m_token(std::move(token)) {}
  std::weak_ptr<const void> m_token;
};

class Lifetime {
 public:
  Lifetime() : m_token(NewToken()) {}
  // Bound to its owner: neither copied nor moved.
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  // Every guard and watch made so far expires; those made afterwards hold.
  void Renew() { m_token = NewToken(); }

  LifetimeWatch Watch() const { return LifetimeWatch(m_token); }

  // fn, called with the guard's arguments while the current attempt holds;
  // afterwards fn is not called, and a guard of a value-returning fn
  // answers a value-initialised result.
  template <typename Fn>
  auto Guard(Fn fn) const {
    return [watch = Watch(), fn = std::move(fn)](auto&&... args) {
      using Result = std::invoke_result_t<const Fn&, decltype(args)...>;
      if constexpr (std::is_void_v<Result>) {
        if (watch.Alive()) fn(std::forward<decltype(args)>(args)...);
      } else {
        return watch.Alive() ? fn(std::forward<decltype(args)>(args)...) : Result{};
      }
    };
  }

 private:
  static std::shared_ptr<const void> NewToken() { return std::make_shared<const char>('\0'); }
  std::shared_ptr<const void> m_token;
};

}  // namespace engine
