// A work: one asynchronous job that reports progress while it runs and one
// result when it ends (a code, a message and a data value). Owners step it
// with Update each frame and collect it once IsFinish is set. Main thread.
#pragma once

#include <algorithm>
#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CallbackDefine.h"
#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

// A handler with an identity, so that the one added can be removed again:
// copies of a Listener are the same listener; two Listeners made from equal
// functions are not.
template <typename F>
class Listener {
 public:
  Listener() = default;
  Listener(std::nullptr_t) {}
  template <typename L>
    requires std::constructible_from<F, L> && (!std::same_as<std::remove_cvref_t<L>, Listener>)
  Listener(L&& fn) {
    F f(std::forward<L>(fn));
    if (f) m_fn = std::make_shared<const F>(std::move(f));
  }
  explicit operator bool() const { return m_fn != nullptr; }
  bool operator==(const Listener& other) const { return m_fn == other.m_fn; }
  template <typename... A>
  void operator()(A&&... args) const {
    if (m_fn) (*m_fn)(std::forward<A>(args)...);
  }

 private:
  std::shared_ptr<const F> m_fn;
};

// Listeners called in the order added; removal takes the last one added.
template <typename F>
class ListenerChain {
 public:
  void Add(const Listener<F>& l) {
    if (l) m_items.push_back(l);
  }
  void Remove(const Listener<F>& l) {
    if (!l) return;
    auto it = std::find(m_items.rbegin(), m_items.rend(), l);
    if (it != m_items.rend()) m_items.erase(std::next(it).base());
  }
  void Clear() { m_items.clear(); }
  bool Empty() const { return m_items.empty(); }
  size_t Count() const { return m_items.size(); }
  // Over a copy, so listeners may change the chain.
  template <typename... A>
  void Invoke(const A&... args) const {
    const auto items = m_items;
    for (const auto& l : items) l(args...);
  }

 private:
  std::vector<Listener<F>> m_items;
};

using ProgressListener = Listener<CallbackDefine::ProgressHandler>;
using CompletedListener = Listener<CallbackDefine::CompletedHandler>;

class WorkBase {
 public:
  virtual ~WorkBase() = default;

  // Subclasses start their job here.
  virtual void Run() {}
  // Sets IsFinish; subclasses also abort what runs.
  virtual void Stop() { IsFinish = true; }
  // Once per frame from the owner while the work runs.
  virtual void Update() {}
  // Drops both chains: nothing more is reported to anyone.
  virtual void Dispose();
  // Stores the result, sets IsFinish, then calls the completion chain.
  virtual void OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any& data);
  // Stores Progress, then calls the progress chain.
  virtual void OnProgress(float value);

  void AddCallback(const ProgressListener& onProgress, const CompletedListener& onCompleted);
  void RemoveCallback(const ProgressListener& onProgress, const CompletedListener& onCompleted);

  float Progress = 0.0f;
  bool IsFinish = false;
  GameFramework::ErrorCode ErrorCode = GameFramework::ErrorCode::SUCCESS;
  std::string ErrorMsg;
  std::any Data;

 protected:
  ListenerChain<CallbackDefine::ProgressHandler> m_onProgress;
  ListenerChain<CallbackDefine::CompletedHandler> m_onCompleted;
};

}  // namespace Lumora::GameFramework
