// The one owner of an engine request: an HttpRequest, or an asynchronous
// operation (engine/AsyncOperation.h). Move-only. Dropping it (Reset,
// another request assigned, its destruction) does three things in order:
// clears the request's callbacks, aborts the request when it still runs and
// lets it go, so that nothing of it reaches the owner afterwards, not even
// the report of its own abort. A web request operation is disposed (aborted
// and dropped); the other operations (bundle opens, asset and resource
// reads) cannot stop and finish with nobody told. Main thread.
#pragma once

#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
class HttpRequest;
class WebRequestAsyncOperation;

namespace request_owner {
void ClearCallbacks(HttpRequest& request);
bool IsDone(const HttpRequest& request);
void Drop(HttpRequest& request);
void ClearCallbacks(AsyncOperation& operation);
bool IsDone(const AsyncOperation& operation);
void Drop(AsyncOperation& operation);
void Drop(WebRequestAsyncOperation& operation);
}  // namespace request_owner

template <typename Request>
class RequestOwner {
 public:
  RequestOwner() = default;
  explicit RequestOwner(std::shared_ptr<Request> request) { Hold(std::move(request)); }
  ~RequestOwner() { Reset(); }
  RequestOwner(RequestOwner&& other) noexcept
      : m_request(std::move(other.m_request)), m_drop(std::exchange(other.m_drop, nullptr)) {}
  RequestOwner& operator=(RequestOwner&& other) noexcept {
    if (this != &other) {
      Reset();
      m_request = std::move(other.m_request);
      m_drop = std::exchange(other.m_drop, nullptr);
    }
    return *this;
  }
  RequestOwner(const RequestOwner&) = delete;
  RequestOwner& operator=(const RequestOwner&) = delete;

  // Drops the request held, then holds this one.
  RequestOwner& operator=(std::shared_ptr<Request> request) {
    Reset();
    Hold(std::move(request));
    return *this;
  }

  // Drops the request held, if any.
  void Reset() {
    // Let go first: what the drop runs may reach this owner again.
    if (std::shared_ptr<Request> request = std::exchange(m_request, nullptr)) m_drop(*request);
  }

  // Hands the request out with its callbacks cleared but not aborted, for
  // an owner that finishes or reads it itself (a forced finish, the report
  // being handled).
  std::shared_ptr<Request> Release() {
    if (m_request) request_owner::ClearCallbacks(*m_request);
    return std::exchange(m_request, nullptr);
  }

  Request* Get() const { return m_request.get(); }
  Request* operator->() const { return m_request.get(); }
  Request& operator*() const { return *m_request; }
  explicit operator bool() const { return m_request != nullptr; }
  // Held and not done yet.
  bool InFlight() const { return m_request && !request_owner::IsDone(*m_request); }

 private:
  // The drop is picked where a request is handed over, so that owners may
  // be declared (and destroyed) where the request type is only declared.
  static void DropHeld(Request& request) { request_owner::Drop(request); }
  void Hold(std::shared_ptr<Request> request) {
    m_request = std::move(request);
    m_drop = &DropHeld;
  }

  std::shared_ptr<Request> m_request;
  void (*m_drop)(Request&) = nullptr;
};

}  // namespace engine
