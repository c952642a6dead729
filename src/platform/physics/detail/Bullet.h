#pragma once
// Bullet headers and conversions, for the physics layer's own .cpp files only: Bullet types
// never appear in a public header.

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <btBulletDynamicsCommon.h>

// The package ships single- and double-precision libraries with one set of headers; a stray
// BT_USE_DOUBLE_PRECISION would break the ABI without a link error.
static_assert(sizeof(btScalar) == 4, "the physics layer is built for single-precision Bullet");

namespace platform::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace platform::detail
