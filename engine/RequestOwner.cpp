#include "engine/RequestOwner.h"

#include "engine/AsyncOperation.h"
#include "engine/HttpClient.h"

namespace engine::request_owner {

void ClearCallbacks(HttpRequest& request) { request.ClearCallbacks(); }

bool IsDone(const HttpRequest& request) { return request.IsDone(); }

void Drop(HttpRequest& request) {
  // Cleared first, so that the abort's own report reaches nobody.
  request.ClearCallbacks();
  if (!request.IsDone()) request.Abort();
}

void ClearCallbacks(AsyncOperation& operation) { operation.completed = nullptr; }

bool IsDone(const AsyncOperation& operation) { return operation.isDone(); }

void Drop(AsyncOperation& operation) { operation.completed = nullptr; }

void Drop(WebRequestAsyncOperation& operation) {
  operation.completed = nullptr;
  operation.Dispose();
}

}  // namespace engine::request_owner
