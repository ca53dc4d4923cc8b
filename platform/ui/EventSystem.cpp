// Pointer events: replays the input system's pointer events of the frame as enter, exit,
// down, up and click calls on the panel elements' handler components.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "platform/core/Error.h"
#include "platform/core/Module.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Ui.h"

namespace engine::ui {

namespace {

using WeakObject = std::weak_ptr<GameObject>;

bool Receives(const Component& c) {
    return !c.IsDestroyed() && c.IsRunning();
}

GameObject* ParentOf(GameObject* o) {
    Transform* t = o->transform().Parent();
    return t ? &t->gameObject() : nullptr;
}

template <class H>
bool HasHandler(const GameObject& obj) {
    for (auto& c : obj.components())
        if (dynamic_cast<H*>(c.get()) && Receives(*c)) return true;
    return false;
}

// The first object from `obj` up the parent chain with a handler of kind H, or null.
template <class H>
GameObject* HandlerObject(GameObject* obj) {
    for (GameObject* o = obj; o; o = ParentOf(o))
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

void Call(IPointerEnterHandler& h, const PointerEventData& e) {
    h.OnPointerEnter(e);
}
void Call(IPointerExitHandler& h, const PointerEventData& e) {
    h.OnPointerExit(e);
}
void Call(IPointerDownHandler& h, const PointerEventData& e) {
    h.OnPointerDown(e);
}
void Call(IPointerUpHandler& h, const PointerEventData& e) {
    h.OnPointerUp(e);
}
void Call(IPointerClickHandler& h, const PointerEventData& e) {
    h.OnPointerClick(e);
}

bool Same(const WeakObject& w, const GameObject* o) {
    auto s = w.lock();
    return s && s.get() == o;
}

}  // namespace

struct EventSystem::Impl {
    struct Pointer {
        int id = 0;
        bool touch = true;
        bool inUse = false;
        Vec2 pressPosition{0, 0};
        WeakObject press;                 // object that took the press
        std::vector<WeakObject> hovered;  // entered chain, hit element first
    };

    std::vector<Pointer> pointers;
    std::vector<WeakObject> chain;                    // scratch: the new hover chain
    std::vector<std::weak_ptr<Component>> receivers;  // scratch: handlers of one call

    Pointer& Slot(int id, bool touch) {
        Pointer* free = nullptr;
        for (Pointer& p : pointers) {
            if (p.inUse && p.id == id && p.touch == touch) return p;
            if (!p.inUse && !free) free = &p;
        }
        if (!free) free = &pointers.emplace_back();
        free->id = id;
        free->touch = touch;
        free->inUse = true;
        free->press.reset();
        free->hovered.clear();
        return *free;
    }

    static PointerEventData Data(const Pointer& p, Vec2 pos, GameObject* hit) {
        return {p.id, p.touch, pos, p.pressPosition, hit, p.press.lock().get()};
    }

    // Calls every receiving handler of kind H on `obj`. Handlers may change the scene
    // freely: they are gathered first and each is checked again right before its call.
    template <class H>
    void Execute(GameObject& obj, const PointerEventData& e) {
        receivers.clear();
        for (auto& c : obj.components())
            if (dynamic_cast<H*>(c.get()) && Receives(*c)) receivers.push_back(c);
        for (std::size_t i = 0; i < receivers.size(); ++i) {
            auto c = receivers[i].lock();
            if (!c || !Receives(*c)) continue;
            try {
                Call(*dynamic_cast<H*>(c.get()), e);
            } catch (const FatalError&) {
                throw;
            } catch (const std::exception& ex) {
                log::Error(std::string("Exception in pointer handler of '") + obj.name() +
                           "': " + ex.what());
            }
        }
    }

    // Moves the pointer's hover to `target` (null: nowhere): exits first, then enters,
    // each from the deepest object up.
    void Hover(Pointer& p, GameObject* target, Vec2 pos) {
        chain.clear();
        for (GameObject* o = target; o; o = ParentOf(o)) chain.push_back(o->weak_from_this());
        const PointerEventData e = Data(p, pos, target);
        for (const WeakObject& w : p.hovered) {
            auto o = w.lock();
            if (!o || o->IsDestroyed()) continue;
            if (std::none_of(chain.begin(), chain.end(),
                             [&](const WeakObject& c) { return Same(c, o.get()); }))
                Execute<IPointerExitHandler>(*o, e);
        }
        for (const WeakObject& w : chain) {
            auto o = w.lock();
            if (!o || o->IsDestroyed()) continue;
            if (std::none_of(p.hovered.begin(), p.hovered.end(),
                             [&](const WeakObject& h) { return Same(h, o.get()); }))
                Execute<IPointerEnterHandler>(*o, e);
        }
        p.hovered = chain;
    }

    void Press(Pointer& p, Vec2 pos) {
        GameObject* hit = TopmostAt(pos);
        p.pressPosition = pos;
        p.press.reset();
        const WeakObject hitRef = hit ? hit->weak_from_this() : WeakObject{};
        if (GameObject* down = HandlerObject<IPointerDownHandler>(hit)) {
            p.press = down->weak_from_this();
            Execute<IPointerDownHandler>(*down, Data(p, pos, hit));
            return;
        }
        // Without a down handler the click handler takes the press, so a click still works.
        if (GameObject* click = HandlerObject<IPointerClickHandler>(hitRef.lock().get()))
            p.press = click->weak_from_this();
    }

    void Release(Pointer& p, Vec2 pos) {
        GameObject* hit = TopmostAt(pos);
        GameObject* clickHere = HandlerObject<IPointerClickHandler>(hit);
        const WeakObject hitRef = hit ? hit->weak_from_this() : WeakObject{};
        const WeakObject clickRef = clickHere ? clickHere->weak_from_this() : WeakObject{};
        auto pressed = p.press.lock();
        if (pressed && !pressed->IsDestroyed())
            Execute<IPointerUpHandler>(*pressed, Data(p, pos, hit));
        auto click = clickRef.lock();
        if (pressed && click == pressed && !pressed->IsDestroyed())
            Execute<IPointerClickHandler>(*pressed, Data(p, pos, hitRef.lock().get()));
        p.press.reset();
    }
};

EventSystem::EventSystem() : impl_(std::make_unique<Impl>()) {
    order = kOrder;
    impl_->pointers.reserve(16);
    impl_->chain.reserve(32);
    impl_->receivers.reserve(8);
}

EventSystem::~EventSystem() = default;

void EventSystem::EarlyUpdate(Engine& engine) {
    auto* in = engine.GetSystem<input::InputSystem>();
    if (!in) return;
    Impl& m = *impl_;
    for (const input::PointerEvent& ev : in->FrameEvents()) {
        const bool touch = ev.source == input::PointerSource::Touch;
        if (ev.phase == input::PointerPhase::Move || (!touch && ev.index != 0)) continue;
        Impl::Pointer& p = m.Slot(touch ? ev.index : input::kMouseFinger, touch);
        if (ev.phase == input::PointerPhase::Down) {
            m.Hover(p, TopmostAt(ev.position), ev.position);
            m.Press(p, ev.position);
            continue;
        }
        m.Release(p, ev.position);
        if (touch) {  // a lifted finger hovers nothing
            m.Hover(p, nullptr, ev.position);
            p.inUse = false;
        }
    }
    // Elements can move or shrink under a pointer that stays still: hover is refreshed
    // every frame for each finger down and for the mouse.
    for (const input::Touch& t : in->Touches())
        m.Hover(m.Slot(t.index, true), TopmostAt(t.position), t.position);
    if (in->HasMouse())
        m.Hover(m.Slot(input::kMouseFinger, false), TopmostAt(in->MousePosition()),
                in->MousePosition());
}

EventSystem& Install(Engine& engine, const UiDef&) {
    input::Install(engine);
    RegisterUiTypes();
    return AddSystemOnce<EventSystem>(engine);
}

}  // namespace engine::ui
