// Base of everything that lives in the scene, and the weak references that
// read as absent once their object has been destroyed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Slot index plus generation: a destroyed object's id never resolves again.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object;

// Editor flags kept on objects; nothing here hides or skips anything, they
// only travel with the object (DontSaveInEditor is 4).
enum class HideFlags : int {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};

// Process-wide table from ids to live objects. Main thread only: registering
// and unregistering check it (engine/MainThread.h).
class ObjectTable {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id);
  // Inline: every Ref read asks it.
  static bool IsAlive(ObjectId id) {
    return id.index != 0 && id.index < s_size && s_slots[id.index].generation == id.generation &&
           s_slots[id.index].object != nullptr;
  }
  static size_t LiveCount();
  // Every live object in slot order (diagnostics, tests).
  static std::vector<Object*> LiveObjects();

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

 private:
  // The table's slot array as last registered (index 0 is never used).
  static inline const Slot* s_slots = nullptr;
  static inline size_t s_size = 0;
  friend struct ObjectTableAccess;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return m_id; }
  // A stable number for this object while it lives (the slot and generation packed).
  int64_t InstanceId() const {
    return (static_cast<int64_t>(m_id.generation) << 32) | m_id.index;
  }

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  HideFlags hideFlags() const { return m_hideFlags; }
  void SetHideFlags(HideFlags flags) { m_hideFlags = flags; }

  // Destroyed at the end of the current frame (or after delay seconds of game time).
  static void Destroy(Object* object, float delay = 0.0f);
  // Destroyed now, callbacks included.
  static void DestroyImmediate(Object* object);

  // True once Destroy was called; the object still resolves until the frame ends.
  bool IsDestroying() const { return m_destroying; }

 protected:
  explicit Object(std::string name = {});
  // Runs the kind-specific teardown (components, children) and frees the object.
  virtual void DestroyNow() = 0;
  // For kinds that refuse destruction: the object stays as if never asked.
  void CancelDestroy() {
    m_destroying = false;
    m_tearingDown = false;
  }

 private:
  friend class Engine;
  friend class GameObject;
  void SetDestroyingFlag() { m_destroying = true; }
  ObjectId m_id;
  std::string m_name;
  HideFlags m_hideFlags = HideFlags::None;
  bool m_destroying = false;
  bool m_tearingDown = false;
};

// Thrown by dereferencing a null or destroyed Ref. Behaviour callbacks,
// routines and the script bindings catch it like any other exception, so a
// stale reference costs one logged callback instead of a crash.
class NullReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Out of line, so that Ref's accessors stay small where they are inlined.
[[noreturn]] void ThrowNullReference(bool everSet);

// Weak reference to a scene object. Get() is null once the object is gone;
// -> and * throw NullReferenceError then (test with Get() or bool first).
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : m_ptr(object) {
    if (object) m_id = static_cast<const Object*>(object)->Id();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return m_ptr && ObjectTable::IsAlive(m_id) ? m_ptr : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return m_id; }
  void Reset() { *this = Ref(); }

  // Two references are equal when they name the same object, alive or not.
  bool operator==(const Ref& other) const { return m_ptr == other.m_ptr && m_id == other.m_id; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* Checked() const {
    T* object = Get();
    if (!object) ThrowNullReference(m_ptr != nullptr);
    return object;
  }

  T* m_ptr = nullptr;
  ObjectId m_id;
};

}  // namespace engine
