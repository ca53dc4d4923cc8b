// TweenManager, TweenHandle and Sequence: thin front ends over the record pool.
#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/tween/TweenPool.h"

namespace engine::tween {

namespace {
// Records made with the manager: more tweens than this at once are rare in a scene.
constexpr std::size_t kRecordsAhead = 16;
}  // namespace

TweenManager::TweenManager() : pool_(std::make_unique<Pool>()) {
    pool_->Prepare(kRecordsAhead);
}
TweenManager::~TweenManager() = default;

// Acquire hands back a record reset to its defaults, so only the fields that differ are filled in.
// The getter is not called here but when the tween starts. For a punch, `end` holds the offset
// vector, and the final value is the start.
TweenHandle TweenManager::Create(bool punch, ValueGetter get, ValueSetter set, glm::vec4 endOrPunch,
                                 float duration, int vibrato, float elasticity) {
    const std::uint32_t index = pool_->Acquire();
    TweenRecord& r = pool_->records[index];
    r.kind = punch ? TweenKind::Punch : TweenKind::To;
    r.ease = punch ? Ease::Linear : Ease::OutQuad;
    r.get = std::move(get);
    r.set = std::move(set);
    r.end = endOrPunch;
    r.duration = duration;
    r.vibrato = vibrato;
    r.elasticity = elasticity;
    return TweenHandle(this, index, r.generation);
}

Sequence TweenManager::CreateSequence() {
    const std::uint32_t index = pool_->Acquire();
    TweenRecord& r = pool_->records[index];
    // With no live tweens it completes at the next Update that advances time, so tweens have to be
    // added before then.
    r.kind = TweenKind::Sequence;
    return Sequence(TweenHandle(this, index, r.generation));
}

void TweenManager::Update(float gameDt) {
    pool_->Update(gameDt);
}
void TweenManager::KillAll() {
    pool_->KillAll();
}
void TweenManager::KillTarget(const std::weak_ptr<const void>& target) {
    pool_->KillTarget(target);
}
std::size_t TweenManager::ActiveCount() const {
    return pool_->ActiveCount();
}
void TweenManager::Reset() {
    pool_->Reset();
}

TweenManager& Tweens(Engine& engine) {
    TweenManager* m = engine.context().Find<TweenManager>();
    if (!m) throw std::logic_error("tween::Install was not called for this engine");
    return *m;
}

// ---- TweenHandle -----------------------------------------------------------------------------

TweenRecord* TweenHandle::Find(bool orSequence) const {
    if (!manager_) return nullptr;
    TweenRecord* r = manager_->pool_->Live(index_, generation_);
    // Hiding sequences here is what makes the tween-only options ignore them.
    if (r && !orSequence && r->kind == TweenKind::Sequence) return nullptr;
    return r;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    TweenRecord* r = Find(false);
    if (r && !r->started) {
        seconds = std::max(seconds, 0.0f);
        // `wait` may also hold the offset a sequence added, so only the delay's share is swapped:
        // appended at 2 s with delay 0.5 it is 2.5, and SetDelay(1) makes it 3. The sequence's
        // length was computed when the tween was added and does not follow.
        r->wait = std::max(0.0, r->wait + seconds - r->delay);
        r->delay = seconds;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType) const {
    // This also works mid-play: with duration 1 and 2.5 s elapsed, SetLoops(2) ends the tween at
    // its next step.
    if (TweenRecord* r = Find(false)) r->loops = count < 0 ? -1 : std::max(count, 1);
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenRecord* r = Find(false)) r->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetTarget(std::weak_ptr<const void> target) const {
    if (TweenRecord* r = Find(false)) {
        const std::weak_ptr<const void> none;
        // An expired pointer still differs from an empty one in ownership order, so a target that
        // is already gone ends the tween, while an empty one clears the target. Testing expired()
        // could not tell them apart.
        r->hasTarget = target.owner_before(none) || none.owner_before(target);
        r->target = std::move(target);
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (TweenRecord* r = Find(true)) r->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (manager_) manager_->pool_->Kill(index_, generation_, complete);
}

bool TweenHandle::IsActive() const {
    return Find(true);
}

bool TweenHandle::IsPlaying() const {
    const TweenRecord* r = Find(true);
    // `started` is only set on tweens, so a sequence counts as playing for as long as it is
    // active.
    return r && (r->kind == TweenKind::Sequence || r->started);
}

float TweenHandle::Elapsed() const {
    const TweenRecord* r = Find(false);
    return r && r->started ? static_cast<float>(r->elapsed) : 0.0f;
}

// ---- Sequence --------------------------------------------------------------------------------

Sequence Sequence::Join(TweenHandle tween) const {
    // Index and generation only mean something within their own pool; in another manager they
    // could name an unrelated tween. The pool also ignores a tween that already belongs to a
    // sequence.
    if (handle_.manager_ && tween.manager_ == handle_.manager_)
        handle_.manager_->pool_->Add(handle_.index_, handle_.generation_, tween.index_,
                                     tween.generation_, false);
    return *this;
}

Sequence Sequence::Append(TweenHandle tween) const {
    // After a 1 s tween joined by a 3 s one, the next Append starts at 3 s. Behind an endless
    // tween the offset is infinite, so it never starts.
    if (handle_.manager_ && tween.manager_ == handle_.manager_)
        handle_.manager_->pool_->Add(handle_.index_, handle_.generation_, tween.index_,
                                     tween.generation_, true);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> fn) const {
    handle_.OnComplete(std::move(fn));
    return *this;
}

}  // namespace engine::tween
