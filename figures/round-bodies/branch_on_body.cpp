#include "branch_on_body.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <new>
#include <vector>

#include "develop.h"
#include "extents.h"
#include "rings.h"
#include "lists.h"
#include "orient.h"
#include "parallel.h"
#include "plugin_input.h"
#include "result_codes.h"
#include "results.h"

namespace fig::roundbodies {

namespace {

using Ring = std::vector<fw::Point3>;

int DivisionsOf(const fw::CalcInput* input, int option) {
    return 4 * std::min(fw::ClampLoopCount(fw::OptionInt(input, option)), kMaxQuarterDivisions);
}

// A working mesh, released at the end of its scope unless handed on.
struct WorkMesh {
    WorkMesh() = default;
    WorkMesh(const WorkMesh&) = delete;
    WorkMesh& operator=(const WorkMesh&) = delete;
    ~WorkMesh() { fw::FreeSpaceSurface(&surface); }
    fw::SpaceSurface surface{};
};

// Branch ring steps from which the branch's development is worth a thread
// of its own beside the body's.
constexpr int kBranchBesideBody = 256;

void PlaceSheet(fw::PlaneSheet* sheet) {
    fw::OrientSheet(sheet);
    fw::MoveToMinX(sheet, 0.0);
    fw::MoveToMinY(sheet, 0.0);
}

void AppendStrip(fw::SpaceBody* body, const Ring& p, const Ring& q, int n) {
    if (fw::SpaceSurface* surface = fw::AppendSpaceSurface(body))
        fw::BuildStripMesh(p.data(), n, 0, q.data(), n, 0, surface);
}

// The rings and curves of one wall of the model.
struct Wall {
    explicit Wall(size_t size) : bodyA(size), bodyB(size), branchA(size), branchB(size), curve(size) {}
    Ring bodyA, bodyB, branchA, branchB, curve;
};

// The curves the generators of a wall's branch rings give on the strip mesh
// of its body rings.  The check, the plane geometry and the space geometry
// of one calculation find the same curves; the last few are kept with the
// rings they come from, and rings equal to the bit give the kept curve.
class CurveMemo {
public:
    // The curve of the wall's rings into wall.curve and the generators that
    // met the mesh; bodyMesh is the rings' strip mesh when the caller has
    // built it, else null.
    static int Find(Wall& wall, int nB, int nR, const fw::SpaceSurface* bodyMesh) {
        Memo& memo = Shared();
        std::vector<fw::Point3> key;
        try {
            key = KeyOf(wall, nB, nR);
            const std::lock_guard<std::mutex> lock(memo.mutex);
            for (const Entry& e : memo.entries)
                if (e.nB == nB && e.nR == nR && Same(e.key, key)) {
                    std::copy(e.curve.begin(), e.curve.end(), wall.curve.begin());
                    return e.met;
                }
        } catch (const std::bad_alloc&) {
            key.clear();
        }
        WorkMesh own;
        int built = 1;
        if (!bodyMesh) {
            built = fw::BuildStripMesh(wall.bodyA.data(), nB, 0, wall.bodyB.data(), nB, 0, &own.surface);
            bodyMesh = &own.surface;
        }
        Ring& curve = wall.curve;
        const int met = fw::IntersectGeneratorsWithMesh(bodyMesh, wall.branchA.data(),
                                                        wall.branchB.data(), nR, curve.data());
        // A mesh that could not be built is not one the rings stand for.
        if (built != 1 || key.empty()) return met;
        try {
            Entry entry{nB, nR, met, std::move(key), Ring(curve.begin(), curve.begin() + nR + 1)};
            const std::lock_guard<std::mutex> lock(memo.mutex);
            if (memo.entries.size() >= kKept) memo.entries.erase(memo.entries.begin());
            memo.entries.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
        }
        return met;
    }

private:
    // Outer, inner and development walls of one calculation, and one more.
    static constexpr size_t kKept = 4;

    struct Entry {
        int nB;
        int nR;
        int met;
        std::vector<fw::Point3> key;
        Ring curve;
    };
    struct Memo {
        std::mutex mutex;
        std::vector<Entry> entries;
    };
    static Memo& Shared() {
        static Memo memo;
        return memo;
    }

    static std::vector<fw::Point3> KeyOf(const Wall& wall, int nB, int nR) {
        std::vector<fw::Point3> key;
        key.reserve(2 * size_t(nB + 1) + 2 * size_t(nR + 1));
        for (const Ring* ring : {&wall.bodyA, &wall.bodyB})
            key.insert(key.end(), ring->begin(), ring->begin() + nB + 1);
        for (const Ring* ring : {&wall.branchA, &wall.branchB})
            key.insert(key.end(), ring->begin(), ring->begin() + nR + 1);
        return key;
    }
    static bool Same(const std::vector<fw::Point3>& a, const std::vector<fw::Point3>& b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(fw::Point3)) == 0;
    }
};

// Builds the rings of one wall, finds its curve on the uncut body mesh and
// cuts the body mesh along the branch's cutting tube, which is left in
// branchMesh; with `hole`, the triangles in the hole are removed as well.
void CutAlongBranch(const fw::CalcInput* input, const BranchOnBody& figure, int side, int nB, int nR,
                    Wall& wall, fw::SpaceSurface* bodyMesh, fw::SpaceSurface* branchMesh, bool hole) {
    figure.buildBodyRings(input, side, wall.bodyA.data(), wall.bodyB.data(), nB);
    figure.buildBranchRings(input, side, wall.branchA.data(), wall.branchB.data(), nR);
    const int built = fw::BuildStripMesh(wall.bodyA.data(), nB, 0, wall.bodyB.data(), nB, 0, bodyMesh);
    if (built == fw::kDone)
        CurveMemo::Find(wall, nB, nR, bodyMesh);
    else
        fw::IntersectGeneratorsWithMesh(bodyMesh, wall.branchA.data(), wall.branchB.data(), nR,
                                        wall.curve.data());
    // The cutting tube reaches from ring A a quarter of the rest past the
    // curve: in the planes of the whole branch's faces, it crosses the body
    // where the branch does, with triangles that reach fewer body triangles.
    Ring end(wall.curve.size());
    for (size_t i = 0; i < end.size(); ++i)
        end[i] = {wall.curve[i].x + (wall.branchB[i].x - wall.curve[i].x) / 4,
                  wall.curve[i].y + (wall.branchB[i].y - wall.curve[i].y) / 4,
                  wall.curve[i].z + (wall.branchB[i].z - wall.curve[i].z) / 4};
    fw::BuildStripMesh(wall.branchA.data(), nR, 0, end.data(), nR, 0, branchMesh);
    if (hole)
        fw::CutHoleInMesh(input, bodyMesh, branchMesh, figure.isOnBranchSide);
    else
        fw::CutMeshByMesh(bodyMesh, branchMesh);
}

// Cuts one wall along the branch and removes the hole's triangles, leaving
// the cut body mesh in bodyMesh.
void CutWall(const fw::CalcInput* input, const BranchOnBody& figure, int side, int nB, int nR,
             Wall& wall, WorkMesh& bodyMesh) {
    WorkMesh branchMesh;
    CutAlongBranch(input, figure, side, nB, nR, wall, &bodyMesh.surface, &branchMesh.surface, true);
}

}  // namespace

int CutBodyWall(const fw::CalcInput* input, const BranchOnBody& figure, int side,
                fw::SpaceSurface* out) {
    if (!out || !figure.buildBodyRings || !figure.buildBranchRings) return fw::kBadArgument;
    try {
        const int nB = BodyCount(input);
        const int nR = BranchCountOf(input, figure);
        Wall wall(size_t(std::max(nB, nR)) + 1);
        WorkMesh bodyMesh, branchMesh;
        CutAlongBranch(input, figure, side, nB, nR, wall, &bodyMesh.surface, &branchMesh.surface, false);
        fw::FreeSpaceSurface(out);
        *out = bodyMesh.surface;
        bodyMesh.surface = {};
        return fw::kDone;
    } catch (const std::bad_alloc&) {
        return fw::kFailed;
    }
}

int BodyCount(const fw::CalcInput* input) { return DivisionsOf(input, kOptionBodyDivisions); }
int BranchCount(const fw::CalcInput* input) { return DivisionsOf(input, kOptionBranchDivisions); }
int BranchCountOf(const fw::CalcInput* input, const BranchOnBody& figure) {
    return figure.branchCount ? figure.branchCount(input) : BranchCount(input);
}

void BuildRoundPipeBodyRings(const RoundPipeBody& pipe, const fw::CalcInput* input, int side, fw::Point3* a,
                             fw::Point3* b, int count) {
    if (!a || !b || count < 1) return;
    const double walls = 1.0 - side;
    const double rho = (fw::ParamValue(input, pipe.diameter) - walls * fw::ParamValue(input, pipe.wall)) / 2;
    const double start = -std::numbers::pi + fw::OptionValue(input, kOptionBodySeamAngle) * (std::numbers::pi / 180.0);
    const double z0 = -fw::ParamValue(input, pipe.position);
    const double z1 = fw::ParamValue(input, pipe.length) - fw::ParamValue(input, pipe.position);
    const RingTrig trig = KeptRingTrig(StepAngle, count, start);
    for (int i = 0; i <= count; ++i) {
        a[i] = {rho * trig.Cos(i), rho * trig.Sin(i), z0};
        b[i] = {a[i].x, a[i].y, z1};
    }
    ApplyOuterSurfaceRule(input, side, a, b, count);
}

void ApplyOuterSurfaceRule(const fw::CalcInput* input, int side, fw::Point3* ringA,
                           fw::Point3* ringB, int count) {
    if (side != kDevelopmentSurface || fw::OptionChoice(input, kOptionOuterSurface) != 1) return;
    fw::ReversePoints(ringA, count + 1);
    fw::ReversePoints(ringB, count + 1);
}

int IsOnRoundBodyBranchSide(const fw::CalcInput*, const fw::Point3* point) {
    return point && point->x > 0 ? 1 : -1;
}

bool BranchMeetsBody(const fw::CalcInput* input, const BranchOnBody& figure, HitTest test) {
    if (!figure.buildBodyRings || !figure.buildBranchRings) return false;
    try {
        const int nB = BodyCount(input);
        const int nR = BranchCountOf(input, figure);
        Wall wall(size_t(std::max(nB, nR)) + 1);
        const bool strict = test == HitTest::kStrict;
        for (int side : {kOuterSurface, kInnerSurface, kDevelopmentSurface}) {
            if (side == kDevelopmentSurface && !strict) break;
            figure.buildBodyRings(input, side, wall.bodyA.data(), wall.bodyB.data(), nB);
            figure.buildBranchRings(input, side, wall.branchA.data(), wall.branchB.data(), nR);
            if (CurveMemo::Find(wall, nB, nR, nullptr) != nR + 1) return false;
            if (strict)
                for (int i = 0; i <= nR; ++i) {
                    const fw::Point3 &c = wall.curve[size_t(i)], &a = wall.branchA[size_t(i)];
                    if (c.x == a.x && c.y == a.y && c.z == a.z) return false;
                }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int DevelopBranchOnBody(const fw::CalcInput* input, fw::PlaneResult* plane,
                        const BranchOnBody& figure) {
    if (!plane || !figure.buildBodyRings || !figure.buildBranchRings) return fw::kExportDone;
    try {
        const int nB = BodyCount(input);
        const int nR = BranchCountOf(input, figure);
        Wall wall(size_t(std::max(nB, nR)) + 1);
        figure.buildBodyRings(input, kDevelopmentSurface, wall.bodyA.data(), wall.bodyB.data(),
                              nB);
        figure.buildBranchRings(input, kDevelopmentSurface, wall.branchA.data(),
                                wall.branchB.data(), nR);
        CurveMemo::Find(wall, nB, nR, nullptr);
        // The body carries the curve as its hole; the branch runs from the
        // curve to its far end.  Appending a sheet may move the list, so
        // each is reached by its place.
        if (!fw::AppendPlaneSheet(plane)) return fw::kExportDone;
        const int32_t bodyAt = plane->sheets.count - 1;
        const auto developBody = [&] {
            fw::PlaneSheet* body = &plane->sheets.items[bodyAt];
            fw::DevelopStripWithLines(wall.bodyA.data(), nB, 0, wall.bodyB.data(), nB, 0, wall.curve.data(), nR,
                                      body);
            PlaceSheet(body);
        };
        const auto developBranch = [&] {
            fw::PlaneSheet* branch = &plane->sheets.items[bodyAt + 1];
            if (figure.part == BranchPart::kBeforeCurve)
                fw::DevelopStrip(wall.branchA.data(), nR, 0, wall.curve.data(), nR, 0, branch);
            else
                fw::DevelopStrip(wall.curve.data(), nR, 0, wall.branchB.data(), nR, 0, branch);
            PlaceSheet(branch);
        };
        // A long branch is developed beside the body, which is the longer
        // work (its curve is carried over too); a short one after it.
        if (nR >= kBranchBesideBody && fw::AppendPlaneSheet(plane)) {
            fw::RunBeside(developBody, developBranch);
            return fw::kExportDone;
        }
        developBody();
        if (!fw::AppendPlaneSheet(plane)) return fw::kExportDone;
        developBranch();
    } catch (const std::bad_alloc&) {
    }
    return fw::kExportDone;
}

int MeshBranchOnBody(const fw::CalcInput* input, fw::SpaceResult* space,
                     const BranchOnBody& figure) {
    if (!space || !figure.buildBodyRings || !figure.buildBranchRings || !figure.isOnBranchSide)
        return fw::kExportDone;
    try {
        const int nB = BodyCount(input);
        const int nR = BranchCountOf(input, figure);
        const size_t size = size_t(std::max(nB, nR)) + 1;
        Wall outer(size), inner(size);
        fw::SpaceBody* body = fw::AppendSpaceBody(space);
        if (!body) return fw::kExportDone;
        // The walls share nothing until the body takes over their triangles,
        // outer first: they are cut side by side, the inner one on a kept
        // thread, which costs less than a small wall's cut.
        WorkMesh outerMesh, innerMesh;
        fw::RunBeside([&] { CutWall(input, figure, kOuterSurface, nB, nR, outer, outerMesh); },
                      [&] { CutWall(input, figure, kInnerSurface, nB, nR, inner, innerMesh); });
        for (WorkMesh* mesh : {&outerMesh, &innerMesh})
            if (fw::AppendSpaceSurfaceCopy(body, &mesh->surface)) mesh->surface = {};
        // The rims face out of the material at both ends with rings that
        // keep the ring rules.
        AppendStrip(body, inner.bodyA, outer.bodyA, nB);
        AppendStrip(body, outer.bodyB, inner.bodyB, nB);
        const bool before = figure.part == BranchPart::kBeforeCurve;
        if (before)
            AppendStrip(body, inner.curve, outer.curve, nR);
        else
            AppendStrip(body, outer.curve, inner.curve, nR);
        // Appending the branch may move the body list.
        fw::SpaceBody* branch = fw::AppendSpaceBody(space);
        if (!branch) return fw::kExportDone;
        if (before) {
            AppendStrip(branch, outer.branchA, outer.curve, nR);
            AppendStrip(branch, inner.branchA, inner.curve, nR);
            AppendStrip(branch, outer.curve, inner.curve, nR);
            AppendStrip(branch, inner.branchA, outer.branchA, nR);
        } else {
            AppendStrip(branch, outer.curve, outer.branchB, nR);
            AppendStrip(branch, inner.curve, inner.branchB, nR);
            AppendStrip(branch, inner.curve, outer.curve, nR);
            AppendStrip(branch, outer.branchB, inner.branchB, nR);
        }
    } catch (const std::bad_alloc&) {
    }
    return fw::kExportDone;
}

}  // namespace fig::roundbodies
