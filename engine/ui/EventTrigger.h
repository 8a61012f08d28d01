// EventTrigger: a receiver of all seventeen event kinds whose handling is a
// list of authored entries, each a kind and the listeners it calls with the
// event data. Derived listeners override the kinds they handle themselves.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
 public:
  class TriggerEvent : public UIEvent<BaseEventData*> {};
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
  };

  std::string TypeName() const override { return "EventTrigger"; }

  std::vector<Entry>& triggers() { return m_triggers; }
  // Adds an entry of the kind and gives its event.
  TriggerEvent& AddEntry(EventTriggerType id);

  void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Execute(EventTriggerType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Execute(EventTriggerType::Scroll, e); }
  void OnUpdateSelected(BaseEventData& e) override { Execute(EventTriggerType::UpdateSelected, e); }
  void OnSelect(BaseEventData& e) override { Execute(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Execute(EventTriggerType::Deselect, e); }
  void OnMove(AxisEventData& e) override { Execute(EventTriggerType::Move, e); }
  void OnSubmit(BaseEventData& e) override { Execute(EventTriggerType::Submit, e); }
  void OnCancel(BaseEventData& e) override { Execute(EventTriggerType::Cancel, e); }

 private:
  // Every entry of the kind, in order; a listener's error goes to the log.
  void Execute(EventTriggerType id, BaseEventData& data);

  std::vector<Entry> m_triggers;
};

}  // namespace engine
