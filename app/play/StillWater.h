#pragma once
// The water that has come to rest in a glass. A droplet inside the glass's counted area that
// has settled (Settled(): slow for long enough, or already under the water's surface) stops
// being a body: its physics body is switched off and the droplet is packed into the still
// volume, columns standing on the bar's current profile and filled lowest first, so the top
// stays flat. Packed hexagonally at the template's radius, as many fit in a glass as in the
// settled pile of bodies (measured: a wider pitch lets the glass overflow sooner), so it
// holds what it held. The droplet keeps its copy and is drawn where it is packed, so the
// liquid is still one field. One static lid, its top at the water's surface, is what new droplets
// land on; it rises as the volume grows. Release() opens the glass's bottom when its bar
// breaks. Under a glass whose break goes on to another stage, the volume sinks out of it as
// one body of water, falling as the water would but no faster than about kPourSpeed (faster
// over the break, where the surface dips, slower by the walls), and each droplet becomes a
// body again a little past where the bottom was, moving as the water moved, a little its own
// way and drawn toward the break: the water pours on into the stage below over a few
// seconds, a stream densest under the break, instead of becoming a thousand bodies in one
// step. Under the level's last glass nothing is left to play: the volume falls
// away whole, as a packed pile of bodies falls, and only once it has fallen for
// kFallAwaySeconds (the end panel holds the level still before then) are its droplets bodies.
//
// The counter beside it asks Holds() before counting a droplet out: a droplet that joins
// the still water has not left the glass.
//
//   collecting (from the first frame) -> pouring out (from the break; nothing more collected)
//   -> released (every droplet a body again)
#include <functional>
#include <memory>
#include <vector>

#include "app/play/IdSet.h"
#include "platform/core/Component.h"
#include "platform/physics2d/Bodies2D.h"

class StickBlend;

class StillWater : public engine::Component, public engine::physics2d::TriggerReceiver2D {
  public:
    /// The bar the water stands on (the counter's); null: the counted area's bottom.
    ::StickBlend* Bar = nullptr;
    /// Called when a droplet of the still water is taken out of it by other hands (moved,
    /// switched off, destroyed): it has left the glass as a body would have.
    std::function<void()> onLeave;

    /// A droplet slower than this (m/s) is coming to rest.
    static constexpr float kSettleSpeed = 0.5f;
    /// Seconds it must stay that slow to have settled.
    static constexpr float kSettleSeconds = 0.25f;
    /// Metres above the still water's surface that are its top layers (two droplets deep):
    /// under a landing stream the droplets there are never slow for long, yet they are water
    /// that has arrived (measured on level 6: without it most of a filling glass stays bodies).
    static constexpr float kSurfaceBand = 0.4f;
    /// The one rule for "settled": slow for long enough, or already in the still volume's
    /// top layers or below them (where only the lid could have pushed it).
    static bool Settled(float speed, float slowSeconds, float height, float surface) {
        return (speed < kSettleSpeed && slowSeconds >= kSettleSeconds) ||
               height < surface + kSurfaceBand;
    }

    /// The fastest the broken glass's water sinks out of it, m/s: the rate it pours out at,
    /// a glass's width of droplets for every diameter it sinks. Chosen on level 6, where the
    /// first glass pours into the second stage: at 3 m/s its water is bodies within a second
    /// and the most bodies stepped at once pass 1,300; at 0.6 they stay near 1,100.
    static constexpr float kPourSpeed = 0.6f;

    /// Seconds the last glass's water falls whole before its droplets are bodies again.
    static constexpr float kFallAwaySeconds = 2.0f;

    /// Droplets in the still water now.
    int Held() const { return static_cast<int>(held_.size()); }
    /// True from the break until the last of the still water has poured out.
    bool Pouring() const { return released_ && !held_.empty(); }
    /// True while the object is part of the still water.
    bool Holds(const engine::GameObject& o) const;
    /// World y of the water's flat top; the counted area's bottom while there is none.
    float Surface() const { return surface_; }
    /// Opens the bottom: the lid goes, nothing more is collected, and from the next step the
    /// water pours out.
    void Release();

    void Wake() override;
    /// Takes the droplets' radius from the spout's template and makes the lid.
    void Enabled() override;
    void Start() override;
    void OnAreaEntered(engine::physics2d::Collider2D& other) override;
    void OnAreaLeft(engine::physics2d::Collider2D& other) override;
    /// After each physics step: follows the bar, then takes in the droplets that settled.
    void Step() override;

  private:
    struct Candidate {
        int id;
        engine::physics2d::Rigidbody2D* body;
        std::weak_ptr<engine::Component> ref;  // a destroyed droplet's exit never comes
        float slow = 0;                        // seconds below kSettleSpeed
    };
    struct HeldDroplet {
        std::weak_ptr<engine::Component> ref;  // expires if the droplet is destroyed
        engine::physics2d::Rigidbody2D* body;
        int id = 0;
    };
    // A column's droplets, lowest first, are its places in `places_` from `first` on.
    struct Column {
        float x = 0;
        float bottom = 0;  // centre height of its lowest droplet, m
        std::size_t first = 0;
        std::size_t size = 0;    // droplets in it
        std::size_t poured = 0;  // its lowest droplets that are bodies again (pouring out)
        float NextSlot(float diameter) const {
            return bottom + diameter * static_cast<float>(size);
        }
    };
    HeldDroplet& At(const Column& column, std::size_t slot) { return places_[column.first + slot]; }
    void LayOutColumns();
    void FollowBar();
    float FloorAt(float x) const;
    /// Packs the droplet into the water; false when the water has no room for it.
    bool Take(engine::physics2d::Rigidbody2D& body);
    /// Gives up the droplets that were moved from their places, switched off or destroyed.
    void LetGoOfTheMoved();
    float SlotY(const Column& column, std::size_t slot) const;
    void Place(Column& column, engine::physics2d::Rigidbody2D& body, std::size_t slot,
               float sunk = 0) const;
    void MoveLid();
    void ForgetCandidate(int id);
    /// One step of pouring out: the volume sinks, and what passed the bottom is a body again.
    void PourOut(float dt);
    /// Sets a droplet leaving through the open bottom on its way (column number `index`).
    void Leave(Column& column, std::size_t index, std::size_t slot,
               engine::physics2d::Rigidbody2D& body, float sunk, float rate) const;

    // All sized at Start for every droplet the spout's pool holds: a pour allocates nothing.
    // The engine's physics, reached once when enabled (its hold stops the pouring too).
    const engine::physics2d::Physics2DSystem* physics_ = nullptr;
    std::vector<Candidate> candidates_;  // few at a time: looked through, not indexed
    std::vector<Candidate> settled_;     // scratch of one step
    IdSet held_;
    std::vector<Column> columns_;
    // Every column's places in one buffer, laid out at Start: `perColumn_` each.
    std::vector<HeldDroplet> places_;
    std::size_t perColumn_ = 0;
    engine::GameObject* lid_ = nullptr;
    float radius_ = 0.1f;                               // of the droplet template, m
    float left_ = 0, right_ = 0, floor_ = 0, top_ = 0;  // the counted area, m
    float surface_ = 0;
    float sunk_ = 0;       // how far the pouring water has sunk below its places, m
    float sinkSpeed_ = 0;  // m/s, downward
    float breakX_ = 0;     // world x where the bar gave way
    float pourSeconds_ = 0;
    bool fallsAway_ = false;  // under the level's last bar: falls whole, see the top
    int dropletLayer_ = -1;
    bool released_ = false;
};
