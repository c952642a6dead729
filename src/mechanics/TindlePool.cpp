/*
 * Fills a list with hidden bodies at the first frame, then hands them out by rotating the list, so
 * spilling creates no object. SpawnTindle takes an item whether or not it is still out, which caps
 * the visible items at the list's size. Prepare hides them without changing the order of reuse.
 */
#include "mechanics/TindlePool.h"

#include "flow/GameManager.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace game {

using namespace platform;

void TindlePool::onCreate() {
    Instance = this;
}

void TindlePool::onFirstFrame() {
    tindleQueue.clear();
    // A negative poolSize would turn into a huge size_t, so it is raised to 0 for the reserve; the
    // loop then makes nothing.
    tindleQueue.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    for (int32_t i = 0; i < poolSize; ++i) {
        GameObject* made = Instantiate(tindlePrefab, &transform());
        if (!made) return;  // Instantiate has said what is missing
        Rigidbody* body = made->GetComponent<Rigidbody>();
        if (!body) {
            Log::Misuse("TindlePool",
                        tindlePrefab->path() + " has no Rigidbody; nothing will be spilled");
            // Without this the unusable copy would stay in the world while being in no list.
            World::Current().DestroyImmediate(*made);
            return;
        }
        made->SetActive(false);
        tindleQueue.emplace_back(body);
    }
}

void TindlePool::onActivate() {
    GameManager::OnPrepareLevel.Add<&TindlePool::Prepare>(this);
}

void TindlePool::onDeactivate() {
    GameManager::OnPrepareLevel.Remove<&TindlePool::Prepare>(this);
}

void TindlePool::SpawnTindle(Vec3 pos) {
    // An empty pool (none made, or not made yet) has nothing to spill.
    if (tindleQueue.empty()) return;
    // With A, B, C in the list, this leaves B, C, A and the code below reuses A. An entry whose
    // body is gone moves to the back too, so the next call goes on to the next entry.
    std::rotate(tindleQueue.begin(), tindleQueue.begin() + 1, tindleQueue.end());
    Rigidbody* body = tindleQueue.back().get();
    if (!body) return;
    // Speed left from the last use is cleared and the body placed before it is shown, so it does
    // not appear at its old spot.
    body->SetVelocity(Vec3::Zero());
    body->transform().SetPosition(pos);
    body->gameObject().SetActive(true);
}

void TindlePool::Prepare() {
    for (const Ref<Rigidbody>& item : tindleQueue)
        if (Rigidbody* body = item.get()) body->gameObject().SetActive(false);
}

SKIPPERHOP_COMPONENT(TindlePool, "TindlePool") {
    t.Field("tindlePrefab", &TindlePool::tindlePrefab)
        .Doc("the item spilled from a crash or eaten by a machine; it needs a Rigidbody");
    t.Field("poolSize", &TindlePool::poolSize)
        .Doc("how many spilled items may be out at once, reused in turn")
        .AtLeast(1);
    t.Field("tindleQueue", &TindlePool::tindleQueue)
        .Doc("the spilled items' bodies, made at the start");
}

}  // namespace game
