#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HierarchyEpoch.h"
#include "engine/Log.h"

namespace engine {

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Logs show the bare type name, as the scripts know it.
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

void Component::DestroyNow() {
  if (auto* b = dynamic_cast<Behaviour*>(this)) b->TearDown();
  if (m_gameObject) m_gameObject->DetachAndDelete(this);  // deletes this
}

bool Behaviour::isActiveAndEnabled() const {
  return m_enabled && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  HierarchyEpoch::Bump();
  if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroying()) return;
  if (enabled) {
    Activate();
  } else {
    Deactivate();
  }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  Engine* engine = Engine::Current();
  if (!engine || !isActiveAndEnabled()) {
    Debug::LogError(fmt::format("Coroutine couldn't be started because the game object '{}' is inactive",
                                gameObject() ? gameObject()->Name() : std::string("?")));
    return {};
  }
  m_hasRoutines = true;
  return engine->Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
  if (Engine* engine = Engine::Current()) engine->Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  if (!m_hasRoutines) return;
  if (Engine* engine = Engine::Current()) engine->Routines().StopAll(this);
}

void Behaviour::ReportException(const char* what, const char* message) {
  Logger::Write(LogType::Exception,
                fmt::format("{}.{} on '{}': {}", TypeName(), what,
                            gameObject() ? gameObject()->Name() : std::string("?"), message),
                {}, gameObject() ? gameObject()->Name() : std::string());
}

void Behaviour::Activate() {
  if (!m_awoken) {
    m_awoken = true;
    Invoke("Awake", [this] { Awake(); });
  }
  if (!m_enabled || m_onEnableCalled || IsDestroying() || !gameObject()->activeInHierarchy()) return;
  m_onEnableCalled = true;
  Invoke("OnEnable", [this] { OnEnable(); });
  if (!m_onEnableCalled) return;  // disabled again inside OnEnable
  if (Engine* engine = Engine::Current()) {
    if (m_started) {
      engine->AddToPasses(this);
    } else {
      engine->QueueStart(this);
    }
  }
}

void Behaviour::Deactivate() {
  if (!m_onEnableCalled) return;
  m_onEnableCalled = false;
  if (Engine* engine = Engine::Current()) engine->RemoveFromPasses(this);
  Invoke("OnDisable", [this] { OnDisable(); });
}

void Behaviour::TearDown() {
  Deactivate();
  if (Engine* engine = Engine::Current()) engine->RemoveFromPasses(this);
  StopAllCoroutines();
  if (m_awoken && !m_destroyCalled) {
    m_destroyCalled = true;
    Invoke("OnDestroy", [this] { OnDestroy(); });
  }
  StopAllCoroutines();  // OnDestroy may have started one
}

}  // namespace engine
