#include "platform/physics/ClosedFormQueries.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using Answer = ClosedFormQueries::Answer;

// Local arithmetic in double: the quadratics of a long ray grazing a thin shape lose most of
// float's digits.
struct V3 {
    double x, y, z;
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
};
V3 ToV3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The point nearest p on the segment from -h to h along axis.
V3 OnCore(V3 p, int axis, double h) {
    V3 q{0, 0, 0};
    q[axis] = std::clamp(p[axis], -h, h);
    return q;
}

// First entry (smallest t >= 0) of the ray o + t d into the sphere of radius r about c, for a
// ray starting outside it; false when it never enters.
bool EnterSphere(V3 o, V3 d, V3 c, double r, double& t) {
    const V3 m = o - c;
    const double a = Dot(d, d), b = Dot(m, d), k = Dot(m, m) - r * r;
    const double disc = b * b - a * k;
    if (a <= 0 || disc < 0)
        return false;
    const double enter = (-b - std::sqrt(disc)) / a;
    if (enter < 0)
        return false;
    t = enter;
    return true;
}

// The same for the capsule about the segment -h..h on axis, of radius r; normal is the local
// outward normal at the entry.
bool EnterCapsule(V3 o, V3 d, int axis, double h, double r, double& t, V3& normal) {
    bool hit = false;
    // The side: the infinite cylinder, where the entry lies within the segment's span (the flat
    // ends are inside the caps, so they are never entered first).
    V3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    const double a = Dot(dp, dp);
    if (a > 0) {
        const double b = Dot(op, dp), k = Dot(op, op) - r * r;
        const double disc = b * b - a * k;
        if (disc >= 0) {
            const double enter = (-b - std::sqrt(disc)) / a;
            const double along = o[axis] + enter * d[axis];
            if (enter >= 0 && along >= -h && along <= h) {
                t = enter;
                normal = (op + dp * enter) * (1 / r);
                hit = true;
            }
        }
    }
    for (double end : {-h, h}) {
        V3 c{0, 0, 0};
        c[axis] = end;
        double enter;
        if (EnterSphere(o, d, c, r, enter) && (!hit || enter < t)) {
            t = enter;
            normal = (o + d * enter - c) * (1 / r);
            hit = true;
        }
    }
    return hit;
}

// The shapes the closed forms settle.
bool Settled(int type) {
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE;
}

}  // namespace

Answer ClosedFormQueries::SphereOverlaps(const btCollisionShape& shape, const btTransform& pose,
                                         const btVector3& center, btScalar radius) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const double reach = static_cast<const btSphereShape&>(shape).getRadius() + double(radius);
            const V3 m = ToV3(center - pose.getOrigin());
            return Dot(m, m) <= reach * reach ? Answer::Yes : Answer::No;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(&shape);
            const V3 p = ToV3(pose.invXform(center));
            const V3 m = p - OnCore(p, capsule->getUpAxis(), capsule->getHalfHeight());
            const double reach = capsule->getRadius() + double(radius);
            return Dot(m, m) <= reach * reach ? Answer::Yes : Answer::No;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto* box = static_cast<const btBoxShape*>(&shape);
            const V3 p = ToV3(pose.invXform(center));
            const V3 core = ToV3(box->getHalfExtentsWithoutMargin());
            V3 m;
            for (int i = 0; i < 3; ++i)
                m[i] = p[i] - std::clamp(p[i], -core[i], core[i]);
            const double reach = box->getMargin() + double(radius);
            return Dot(m, m) <= reach * reach ? Answer::Yes : Answer::No;
        }
        default:
            return Answer::AskBullet;
    }
}

Answer ClosedFormQueries::SphereOverlaps(const btCollisionObject& object, const btVector3& center,
                                         btScalar radius, uint32_t& children) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    children = 0;
    if (!shape->isCompound()) {
        const Answer answer = SphereOverlaps(*shape, pose, center, radius);
        children = answer == Answer::Yes ? 1u : 0u;
        return answer;
    }
    // Bullet tries each child under the body's pose and the child's own place; with a tree of
    // its own it would meet them in the tree's order instead.
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int count = compound->getNumChildShapes();
    if (compound->getDynamicAabbTree() || count > 32)
        return Answer::AskBullet;
    for (int i = 0; i < count; ++i)
        if (!Settled(compound->getChildShape(i)->getShapeType()))
            return Answer::AskBullet;
    for (int i = 0; i < count; ++i)
        if (SphereOverlaps(*compound->getChildShape(i), pose * compound->getChildTransform(i), center,
                           radius) == Answer::Yes)
            children |= 1u << i;
    return children ? Answer::Yes : Answer::No;
}

Answer ClosedFormQueries::RayHits(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                                  btScalar& fraction, btVector3& normal) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const int type = shape->getShapeType();
    if (!Settled(type))
        return Answer::AskBullet;
    // In the shape's frame; the ray's parameter is the same there.
    const V3 o = ToV3(pose.invXform(from));
    const V3 d = ToV3(pose.invXform(to)) - o;
    double t = 0;
    V3 n{0, 0, 0};
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const double r = static_cast<const btSphereShape*>(shape)->getRadius();
        if (Dot(o, o) < r * r || !EnterSphere(o, d, V3{0, 0, 0}, r, t))
            return Answer::No;
        n = (o + d * t) * (1 / r);
    } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int axis = capsule->getUpAxis();
        const double h = capsule->getHalfHeight(), r = capsule->getRadius();
        const V3 m = o - OnCore(o, axis, h);
        if (Dot(m, m) < r * r || !EnterCapsule(o, d, axis, h, r, t, n))
            return Answer::No;
    } else {
        // Bullet's ray search takes a box's supporting points at its corners, margin included,
        // so a ray meets the sharp box.
        const V3 half = ToV3(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        double enter = -1e300, leave = 1e300;
        int face = -1;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            inside = inside && std::abs(o[i]) <= half[i];
            if (d[i] == 0) {
                if (std::abs(o[i]) > half[i])
                    return Answer::No;
                continue;
            }
            double a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
            if (a > b)
                std::swap(a, b);
            if (a > enter) {
                enter = a;
                face = i;
            }
            leave = std::min(leave, b);
        }
        if (inside || face < 0 || enter > leave || enter < 0)
            return Answer::No;
        const V3 p = o + d * enter;
        t = enter;
        n[face] = p[face] > 0 ? 1 : -1;
    }
    if (t >= 1)
        return Answer::No;
    fraction = static_cast<btScalar>(t);
    normal = pose.getBasis() * btVector3(btScalar(n.x), btScalar(n.y), btScalar(n.z));
    normal.normalize();
    return Answer::Yes;
}

}  // namespace platform
