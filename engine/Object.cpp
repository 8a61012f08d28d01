/*
 * Keeps the slot table behind ObjectId: constructing an Object takes a slot, its destructor gives
 * it back, and the slot's generation tells old ids from current ones. IsAlive reads a published
 * pointer and size instead of the vector, so growing the table must publish them again.
 */
#include "engine/Object.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/HierarchyEpoch.h"
#include "engine/MainThread.h"
#include "engine/ObjectTableEpoch.h"

namespace engine {

struct ObjectTableAccess {
  static void Publish(const std::vector<ObjectTable::Slot>& slots) {
    ObjectTable::s_slots = slots.data();
    ObjectTable::s_size = slots.size();
  }
};

namespace {

using Slot = ObjectTable::Slot;

struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // index 0 is never used
  std::vector<uint32_t> free;
  size_t live = 0;
};

// Never destroyed: objects that outlive static destruction still ask it.
Table& TheTable() {
  static Table& table = *new Table;
  return table;
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
  MainThread::Check("ObjectTable::Register");
  Table& t = TheTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // Growing may move the array; without this IsAlive would read the old one and report the new
    // index as dead. Reusing a free slot changes neither pointer nor size.
    ObjectTableAccess::Publish(t.slots);
  }
  t.slots[index].object = object;
  ++t.live;
  return ObjectId{index, t.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
  MainThread::Check("ObjectTable::Unregister");
  Table& t = TheTable();
  if (!IsAlive(id)) return;
  Slot& slot = t.slots[id.index];
  slot.object = nullptr;
  // Makes old ids stale before the slot is reused: after {5, 1} leaves, the next object there is
  // {5, 2}.
  ++slot.generation;
  t.free.push_back(id.index);
  --t.live;
  ++ObjectTableEpoch::s_epoch;
}

Object* ObjectTable::Resolve(ObjectId id) {
  return IsAlive(id) ? TheTable().slots[id.index].object : nullptr;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

std::vector<Object*> ObjectTable::LiveObjects() {
  std::vector<Object*> out;
  for (const Slot& slot : TheTable().slots) {
    if (slot.object) out.push_back(slot.object);
  }
  return out;
}

void ThrowNullReference(bool everSet) {
  throw NullReferenceError(everSet ? "dereferenced a Ref whose object has been destroyed"
                                   : "dereferenced a null Ref");
}

Object::Object(std::string name) : m_name(std::move(name)) { m_id = ObjectTable::Register(this); }

Object::~Object() { ObjectTable::Unregister(m_id); }

void Object::Destroy(Object* object, float delay) {
  if (!object || object->m_destroying) return;
  if (Engine* engine = Engine::Current()) {
    engine->ScheduleDestroy(object, delay);
  } else {
    DestroyImmediate(object);
  }
}

void Object::DestroyImmediate(Object* object) {
  // Tests m_tearingDown, not m_destroying, so an object already marked for destruction still
  // passes while a nested call during its teardown returns.
  if (!object || object->m_tearingDown) return;
  object->m_destroying = true;
  object->m_tearingDown = true;
  HierarchyEpoch::Bump();
  // May free the object, so nothing may touch it afterwards.
  object->DestroyNow();
}

}  // namespace engine
