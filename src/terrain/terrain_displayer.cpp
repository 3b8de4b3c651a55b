/*
 * Drives level generation from the main camera's view. Setup copies the scene's configuration into
 * one shared Settings object, builds both managers on it and clears old state; after that, update
 * keeps one timed routine going, and each run makes one pass. A pass turns the view's edges into
 * world x limits, lets the terrain manager extend the chain, has copies placed on it, then removes
 * what fell behind. Setup has to succeed first, since a pass does nothing without both managers.
 */
#include "terrain/terrain_displayer.hpp"

#include <exception>
#include <sstream>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"

namespace Karnwell {

using tolvaro::Camera;
using tolvaro::Vec3;

namespace {
// World units, used on both sides of the view: with edges at x = 0 and 20, pieces are built up to
// 120 and removed once they end left of -100.
constexpr float kLeadAmount = 100;
constexpr double kPassInterval = 0.2;

// The level is built ahead of, and cleared behind, a view of this one shape whatever the
// screen's: how far ahead pieces exist, and when pooled copies come back, then never depends on
// the window, so the same presses replay the same run on a phone and on a desktop. The lead of
// 100 units covers any wider screen many times over.
constexpr float kLayoutAspect = 16.0f / 9.0f;

// The x of a viewport point on the plane z = 0, asking for the main camera afresh.
bool viewEdgeX(const tolvaro::Scene& scene, float viewportX, float& x) {
    const Camera* camera = Camera::main(scene);
    if (!camera) return false;
    // The depth that viewportToWorldPoint needs to land on z = 0: a camera at z = -10 gives 10.
    const float distance = -camera->gameObject().position().z;
    x = camera->viewportToWorldPoint(Vec3{viewportX, 0, distance}, kLayoutAspect).x;
    return true;
}
}  // namespace

TerrainDisplayer::TerrainDisplayer()
    : Rules(std::make_shared<TerrainRuleList>()),
      PrefabRules(std::make_shared<std::vector<PrefabRule>>()) {}

void TerrainDisplayer::describe(tolvaro::FieldSet<TerrainDisplayer>& f) {
    using T = TerrainDisplayer;
    f.field("PreviewLength", &T::PreviewLength)
        .field("Rules", &T::Rules)
        .field("PrefabRules", &T::PrefabRules)
        .field("MainMaterial", &T::MainMaterial)
        .field("MainMaterialXTiling", &T::MainMaterialXTiling)
        .field("MainMaterialYTiling", &T::MainMaterialYTiling)
        .field("MainMaterialRotation", &T::MainMaterialRotation)
        .field("MainPlaneHeight", &T::MainPlaneHeight)
        .field("MainPlaneFollowTerrainCurve", &T::MainPlaneFollowTerrainCurve)
        .field("TopMaterial", &T::TopMaterial)
        .field("TopMaterialXTiling", &T::TopMaterialXTiling)
        .field("TopMaterialYTiling", &T::TopMaterialYTiling)
        .field("TopMaterialRotation", &T::TopMaterialRotation)
        .field("DrawTopMeshCollider", &T::DrawTopMeshCollider)
        .field("DrawTopMeshRenderer", &T::DrawTopMeshRenderer)
        .field("TopPlaneHeight", &T::TopPlaneHeight)
        .field("DetailMaterial", &T::DetailMaterial)
        .field("DetailMaterialXTiling", &T::DetailMaterialXTiling)
        .field("DetailMaterialYTiling", &T::DetailMaterialYTiling)
        .field("DetailMaterialRotation", &T::DetailMaterialRotation)
        .field("DrawDetailMeshRenderer", &T::DrawDetailMeshRenderer)
        .field("DetailPlaneHeight", &T::DetailPlaneHeight)
        .field("DetailPlaneFollowTerrainCurve", &T::DetailPlaneFollowTerrainCurve)
        .field("DetailPlaneOffset", &T::DetailPlaneOffset)
        .field("CornerMeshWidth", &T::CornerMeshWidth);
}

void TerrainDisplayer::update() {
    if (!coroutineRunning)
        ctx().scheduler().start(gameObject(), GenerateTerrainCoroutine(kLeadAmount));
}

// Order matters: templates are checked before the managers see the rules, and the settings are
// complete before either manager is built.
void TerrainDisplayer::Setup() {
    if (!Rules) return;
    // The scene may leave the placement rules out; the managers need a list to share.
    if (!PrefabRules) PrefabRules = std::make_shared<std::vector<PrefabRule>>();
    // A copy of the displayer's own object (or of one above it) would copy the displayer and
    // every placed object with it, pass after pass: such a rule places nothing.
    for (std::size_t i = 0; i < PrefabRules->size(); ++i) {
        PrefabRule& rule = (*PrefabRules)[i];
        // Walks from the displayer's object up to the root. Clearing the template also ends the
        // walk, because the loop condition tests it again.
        for (const tolvaro::GameObject* o = &gameObject(); o && rule.PrefabToClone;
             o = o->parent()) {
            if (o != rule.PrefabToClone.get()) continue;
            ctx().log().error("TerrainDisplayer on '" + gameObject().path() + "': PrefabRules[" +
                              std::to_string(i) + "].PrefabToClone '" + o->path() +
                              "' holds the displayer itself; the rule is left without a template");
            rule.PrefabToClone.reset();
        }
    }
    // Plain values are copied, so a later change to a displayer member has no effect until the
    // next Setup; the two rule lists are shared by pointer instead.
    auto s = std::make_shared<Settings>();
    s->MainMaterial = MainMaterial;
    s->MainMaterialXTiling = MainMaterialXTiling;
    s->MainMaterialYTiling = MainMaterialYTiling;
    s->MainMaterialRotation = MainMaterialRotation;
    s->MainPlaneHeight = MainPlaneHeight;
    s->MainPlaneFollowTerrainCurve = MainPlaneFollowTerrainCurve;
    s->TopMaterial = TopMaterial;
    s->TopMaterialXTiling = TopMaterialXTiling;
    s->TopMaterialYTiling = TopMaterialYTiling;
    s->TopMaterialRotation = TopMaterialRotation;
    s->DrawTopMeshCollider = DrawTopMeshCollider;
    s->DrawTopMeshRenderer = DrawTopMeshRenderer;
    s->TopPlaneHeight = TopPlaneHeight;
    s->DetailMaterial = DetailMaterial;
    s->DetailMaterialXTiling = DetailMaterialXTiling;
    s->DetailMaterialYTiling = DetailMaterialYTiling;
    s->DetailMaterialRotation = DetailMaterialRotation;
    s->DrawDetailMeshRenderer = DrawDetailMeshRenderer;
    s->DetailPlaneHeight = DetailPlaneHeight;
    s->DetailPlaneFollowTerrainCurve = DetailPlaneFollowTerrainCurve;
    s->CornerMeshWidth = CornerMeshWidth;
    s->Rules = Rules;
    s->PrefabRules = PrefabRules;
    // Read once here: moving the object afterwards does not move the start of the chain.
    s->OriginalStartPoint = gameObject().position();
    s->DetailPlaneOffset = Vec3{0, 0.1f, -0.2f};
    s->ParentGameObjectName = gameObject().name();
    s->terrainDisplayer = this;
    settings_ = s;

    // Both are dropped before building, so a throw below leaves the pair empty and GenerateTerrain
    // returns at once instead of running on managers from an earlier Setup.
    TerrainManager.reset();
    PrefabManager.reset();
    try {
        TerrainManager =
            std::make_shared<Karnwell::TerrainManager>(s, ctx().scene(), ctx().levelRandom());
    } catch (const std::exception& e) {
        ctx().log().error("TerrainDisplayer on '" + gameObject().path() + "': " + e.what());
        return;
    }
    PrefabManager =
        std::make_shared<Karnwell::PrefabManager>(s, ctx().scene(), ctx().levelRandom());
    // The terrain manager's constructor has just made its grouping object, or found one left in
    // the scene; this removes it, and the next Generate makes it again.
    Cleanup();
}

// Leaves the terrain pool's entries in place, so it is no substitute for Setup, which calls it on
// newly built managers.
void TerrainDisplayer::Cleanup() {
    if (TerrainManager) TerrainManager->RemoveTerrainObject();
    if (PrefabManager) PrefabManager->RemovePrefabObject();
    if (PrefabRules) {
        for (PrefabRule& rule : *PrefabRules) {
            // Zero means "none" in the placement walk, so each rule starts again as if it had
            // placed nothing.
            rule.CurrentLocation = Vec3{};
            rule.LastPrefabLocation = Vec3{};
        }
    }
}

tolvaro::Routine TerrainDisplayer::GenerateTerrainCoroutine(float leadAmount) {
    // Set for the pass and the wait together, which keeps update from starting a second routine
    // and spaces the passes out.
    coroutineRunning = true;
    GenerateTerrain(leadAmount);
    co_await tolvaro::waitSeconds(kPassInterval);
    coroutineRunning = false;
}

void TerrainDisplayer::GenerateTerrain(float leadAmount) {
    if (!TerrainManager || !PrefabManager) return;
    float rightX = 0;
    float leftX = 0;
    // Viewport x 1 is the right edge and 0 the left. Without a main camera the pass ends before
    // anything is built or removed.
    if (!viewEdgeX(ctx().scene(), 1, rightX) || !viewEdgeX(ctx().scene(), 0, leftX)) return;
    const float endX = rightX + leadAmount;
    const float beginX = leftX - leadAmount;
    const VertexGenerator& generator = *TerrainManager->VertexGen;
    // One Generate call can stop short of endX when a piece fails, so the loop calls again as long
    // as the chain grows. The rule is tested each turn because building pieces can use up the last
    // one.
    while (generator.CurrentTerrainRule && TerrainManager->GetFarthestX() < endX) {
        // Holding the pointer keeps the old piece alive through the turn, so the comparison below
        // cannot be fooled by a new piece at a reused address.
        const auto lastBefore = TerrainManager->GetLastTerrainPiece();
        const float farthestBefore = TerrainManager->GetFarthestX();
        TerrainManager->Generate(endX);
        const auto lastAfter = TerrainManager->GetLastTerrainPiece();
        // A first piece counts as growth wherever it ends, because an empty pool reports 0: a
        // chain starting at x = -30 whose first piece ends at -10 would otherwise look as if it
        // had shrunk.
        const bool grew = lastAfter && lastAfter != lastBefore &&
                          (!lastBefore || TerrainManager->GetFarthestX() > farthestBefore);
        // Placement comes before removal, while the pool still holds the pieces from which
        // Generate gathered the top edge.
        PrefabManager->PlacePrefabs(*TerrainManager);
        TerrainManager->Cleanup(beginX);
        PrefabManager->Cleanup(beginX);
        if (!grew) {
            // The rules cannot make a piece that moves the chain on: end the pass rather than
            // spin; later passes try again.
            if (!stallReported_) {
                // The flag is not cleared by Setup, so a displayer that stalls on each pass still
                // logs this once.
                std::ostringstream message;
                message << "TerrainDisplayer on '" << gameObject().path()
                        << "': no terrain piece could be built, the level stops growing at x = "
                        << TerrainManager->GetFarthestX();
                ctx().log().warning(message.str());
                stallReported_ = true;
            }
            break;
        }
    }
    // With the rules used up the loop no longer runs, and neither does its cleanup. What remains
    // is removed as soon as it leaves the view, without the lead: at leftX = 50 a piece ending at
    // 49 goes now, though beginX would be -50.
    if (!generator.CurrentTerrainRule && !TerrainManager->Pool.TerrainPieces.empty()) {
        TerrainManager->Cleanup(leftX);
        PrefabManager->Cleanup(leftX);
    }
}

}  // namespace Karnwell
