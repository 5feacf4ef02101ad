// DrawStep: the guided-drawing step engine. A picture is a character whose artwork lies on one
// page image cut into rectangular pieces that a skeleton moves. The engine cuts the page into
// pieces, shows the picture step by step, takes the child's strokes clipped to each piece's
// shape, decides when a step is covered, composes the strokes back into the page and finally
// plays the skeleton wearing the child's drawing.
//
// Per-picture files (name = "spine" + the picture id): the atlas description
// "boss/" + name + "_atlas.json" (picCount; pics: name, x, y top-left with y down, width, height),
// the skin step file "spine_skin/skin_" + name + ".json" (steps, percent, acts, noclear,
// headleft, haseye), the page "boss/" + name + ".png", the skin layout and placement file (see
// SkinHelper) and the working skeleton files name + ".json" / ".atlas" / ".png" in the writable
// directory, which the hosting scene copies there first.
//
// The implementation is split by concern: DrawStep.cpp (construction, the per-picture files),
// DrawStepPieces.cpp (setting up the pieces), DrawStepShow.cpp (moving from step to step),
// DrawStepGuide.cpp (the first step's demonstration and the blinking eyes), DrawStepStroke.cpp
// (touches turned into strokes), DrawStepFinish.cpp (deciding when a step is done),
// DrawStepCompose.cpp (the finale: strokes composed back into the page, which is saved) and
// DrawStepPlay.cpp (the character walking and acting in the child's drawing). Engine thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/JsonConfig.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/CanvasHistory.h"
#include "game/shared/IChangeColor.h"
#include "game/stepengine/IDrawStepOwner.h"
#include "game/stepengine/SkinHelper.h"

namespace engine {
class ClippingNode;
class Image;
class ImageLoad;
class Node;
class ParticleSystem;
class RenderTexture;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class PieceStage;

class DrawStep : public IChangeColor {
public:
    // A piece whose artwork is still to be copied out of the page.
    struct PieceToFill {
        std::string name;
        int x, y, w, h;  // its atlas rectangle (top-left, y down); w = 0: not on the page
        engine::RefPtr<engine::RenderTexture> piece, guide;  // (an atlas may repeat a name)
    };
    // Reads the current picture's atlas description and skin step file (QzGlobal's followId).
    DrawStep();
    ~DrawStep() override;
    DrawStep(const DrawStep&) = delete;
    DrawStep& operator=(const DrawStep&) = delete;

    // Takes the owner for its call-backs and adds the container of everything the engine shows.
    void setRootNode(IDrawStepOwner* scene);
    // Drawing mode: marks the picture unfinished, reads the skin and cuts the page into pieces.
    // The page is decoded by the background worker; the pieces' artwork is copied out of it on
    // the frames that follow (a few pieces a frame once it is there), and at the latest when
    // anything needs it (see fillPieces).
    void prepareNodes();
    // Sets up piece i of the atlas description: its render textures, clipping node and page spot.
    void initStepNode(int i);
    // Copies the artwork of every piece not yet filled, waiting for the page if need be. Whatever
    // draws or reads a piece or its guide calls it first; cheap once everything is filled.
    void fillPieces();
    // Draws the source's content into the target, centred and turned by the source's rotation.
    void copyToSquare(engine::RenderTexture* source, engine::RenderTexture* target);

    // --- the skin step file -------------------------------------------------------------------
    // The piece names of step k (from 0) in the step's order; empty for a step that is not there.
    std::vector<std::string> getStepPics(int k) const;
    // The coverage in percent step k needs; 100 when the file does not give it.
    int getStepPercent(int k) const;
    // The skeleton animation that introduces step k; "" when the file does not name one.
    std::string getStepAct(int k) const;
    // False only when "haseye" is present with the integer 0.
    bool hasEyeSkeleton() const;

    // --- moving from step to step --------------------------------------------------------------
    // Leaves the current step and shows the next; during a step change only disables the buttons.
    void showNext();
    // Shows the previous step again, with the strokes drawn in it.
    void stepBack();
    // Puts the current step's pieces on stage where the skeleton draws them, guides hidden.
    void showStepPic();
    // Takes the current step's pieces off stage; their strokes stay.
    void hideStepPic();
    // Snapshots the guides of pieces shown for the first time, then moves the view.
    void showNext2();
    // Pans and zooms the view to the current step, then introduces it.
    void scaleToDraw2();
    // The container position that centres the current step's view.
    engine::Vec2 getStepCenterPos() const;
    // Plays the step's introduction on the character, then opens the step.
    void doSpineAct();
    // Reveals the current step's guides and opens the step for drawing.
    void showSquareBg();
    // Restores the layout's stacking order of the pieces on stage.
    void resetZOrder();
    // Turns the guides of the step being left into their opaque-white pixels only.
    void clearDrawBg();

    // --- the first step's demonstration and the eyes -----------------------------------------
    void loopCheckGuide();
    void checkGuide();
    void cancelGuide();
    // The line art laid over the pieces while the child draws ("line" + step: the lines of the
    // pieces shown so far), and the pieces' white shapes laid under them when the finished view
    // is frozen ("fill" + the last step): skeleton instances, for pictures that carry them.
    void createLineArtSpine();
    void showLineArt();
    // Under the pieces, for the frozen view of the finished drawing.
    void showWhiteShapes();
    // The blinking-eye skeleton shown while drawing, unless the picture has none.
    void createEyeSpine();
    // Schedules the next blink, 4 to 9 whole seconds away.
    void randomEye();

    // --- strokes ------------------------------------------------------------------------------
    // Points in scene coordinates.
    void onTouchBegin(engine::Vec2 point);
    void onTouchMove(engine::Vec2 point);
    void onTouchEnd(engine::Vec2 point);
    // Hands the point to every piece of the step whose square it lies in.
    void onScaleTouchMove(engine::Vec2 point);
    // `local` is in the piece's square pixel space (origin bottom-left).
    void onRelaTouchMove(engine::Vec2 local, const std::string& name);
    // Draws one smoothed curve once the piece has four stroke points.
    void onSmoothDraw(const std::string& name);
    // At the lift: stamps the points that did not make a whole curve (a short dab, or the end of
    // a stroke), so every move the finger made leaves paint.
    void finishStroke(const std::string& name);
    // Stamps the pen at each point that lies over the piece's artwork, in one pass into its
    // stroke layer.
    void stampCurve(const std::string& name, const std::vector<engine::Vec2>& dabs);
    // How many stamps a curve whose ends are `chord` apart gets: about one per 10 units, 4 to 100.
    static int dabCount(float chord);

private:
    // Once a frame while pieces are left: fills pieces for a few milliseconds once the page is there.
    void fillSomePieces();
    bool isWaitingToFill(const std::string& name) const;
    // The piece's artwork from the page, and into its guide where the piece is kept or on stage.
    void fillPiece(const PieceToFill& piece);
    // 0 <= curStep < stepCount.
    bool isStepShown() const;
    // After a lift: the coverage check 1.5 s away and the automatic-advance timer.
    void scheduleStepCheck();
    // A new instance of the picture's skeleton from the working files; null when they are unusable.
    engine::SkeletonAnimation* createWorkingSkeleton() const;
    // The same from the shipped copy, as drawn before the child's drawing: the working files keep
    // the last finished drawing until a new one is saved over them.
    engine::SkeletonAnimation* createShippedSkeleton() const;

public:

    // --- step completion ----------------------------------------------------------------------
    // Measures the current step 1.5 s after the last lift, grades it and moves on when covered.
    void checkStepFinish();
    // The share of the piece's opaque, non-white artwork under painted stroke pixels; NaN when
    // the artwork has no such pixel.
    float checkPicFinish(const std::string& name);
    // Raises the current step's level (never lowers it) and refreshes the owner's buttons.
    void updateStepState(float coverage);
    // Plays an encouraging sound on leaving a covered step.
    void randomEncourage();
    // Arms (or re-arms) the automatic advance 5 s away; it repeats until the step changes.
    void loopCheckNext();
    // Moves on without measuring when the child has stopped drawing.
    void checkAutoNext();

    // --- the finale: composition and saving --------------------------------------------------
    // 0.1 s after the last step: celebrates, shrinks the view into place and freezes it, then
    // composes the page and saves it over the working page.
    void saveFile();
    // Takes every piece off stage; the frozen view stands in for them.
    void unloadClip();
    // Merges every piece's strokes into its guide, then chains the next stages 0.1 s apart.
    void startCombinePic();
    // The piece's strokes, trimmed to its shape, drawn over its guide layer.
    void combineClipNode(const std::string& name);
    // The guide layer turned back to the page's orientation and drawn into the piece texture.
    void combineToRender(const std::string& name);
    // The piece texture written by rows into its atlas rectangle of the page.
    void copyToFileRender(const std::string& name, engine::RenderTexture* page);
    // Saves the page as the working page; the picture counts as drawn once the file is written.
    void savePreview(engine::RenderTexture* page);

    // --- play mode ----------------------------------------------------------------------------
    // Fades the frozen view out and the character in, wearing the working page, then plays.
    void gotoPlay();
    // Action 1, 2 or 3 (anything else is 1); -1 replays the current one.
    void changeAct(int a);
    // Once per frame: walks the character towards the held finger.
    void update(float dt);

private:
    // The end of the 3 s shrink: the view drawn once into snapshotRT, which covers it from now on.
    void freezeView();
    // After the character's fade-in.
    void startPlay();

public:
    void changePenColor(engine::Color3B color) override;
    void setEraseState(E_ERASER state) override;

    // --- the model ----------------------------------------------------------------------------
    // The owner reads curStep, stepCount, maxStep, stepLevels and playStarted; the rest is the
    // engine's own state, left reachable for its tests.
    engine::RefPtr<engine::Sprite> eraserBrush;
    // The page; never shown, its content size is the page size.
    engine::RefPtr<engine::Sprite> referenceSprite;
    engine::RefPtr<engine::RenderTexture> pageRT;
    std::string pictureName;
    std::string musicPath;
    IDrawStepOwner* owner = nullptr;
    engine::SkeletonAnimation* bodySkeleton = nullptr;
    engine::SkeletonAnimation* eyeSkeleton = nullptr;
    engine::SkeletonAnimation* guideSkeleton = nullptr;
    engine::SkeletonAnimation* lineSkeleton = nullptr;
    engine::SkeletonAnimation* underlaySkeleton = nullptr;
    // The page decoded with straight alpha: the reference artwork of every piece. Null until the
    // first piece is filled; then the image, empty when the page could not be read.
    engine::RefPtr<engine::Image> pageImage;
    std::shared_ptr<engine::ImageLoad> pageLoad;
    std::vector<PieceToFill> piecesToFill;
    SkinHelper skin;
    bool erasing = false;
    int curStep = -1;
    int stepCount = 0;
    int maxStep = -1;
    // -1 when the character's artwork faces left ("headleft").
    int facing = 1;
    // Per step: 0 not measured, 1 measured, 2 covered enough to go on.
    std::vector<int> stepLevels;
    engine::Vec2 playTarget;
    // Where the character's origin (its feet) may walk: the whole character, mirrored either way
    // and at the top of a jump, stays on screen and clear of the scene's buttons. Set when play
    // starts.
    engine::Rect walkArea;
    int act = 0;
    bool playStarted = false;
    engine::Color3B penColor{0, 0, 255};
    float nibScale = 0.49f;
    float viewScale = 1.0f;
    bool stepReady = true;
    int checkTag = 168;
    int guideTag = 169;
    int autoNextTag = 170;
    int picCount = 0;
    JsonConfig atlasDoc;
    JsonConfig skinDoc;
    engine::Size visibleSize;
    engine::Size pageSize;
    bool touching = false;
    engine::Node* rootContainer = nullptr;  // the stage below, as the plain node it is shown as
    engine::RenderTexture* curPicRT = nullptr;
    engine::RenderTexture* curStrokeRT = nullptr;
    engine::RenderTexture* curGuideRT = nullptr;
    std::vector<std::string> stepPieces;
    // Per piece, by name: the w × h piece texture holding its artwork.
    std::map<std::string, engine::RefPtr<engine::RenderTexture>> picRTs;
    // The S × S stroke layer (S = the longer side), owned by the piece's clipping node; both are
    // let go once the finale has merged the strokes into the guide.
    std::map<std::string, engine::RenderTexture*> strokeRTs;
    // Undo and redo of the strokes of the step being drawn: it follows the step's stroke layers
    // from the moment the step opens and forgets everything when the step is left.
    engine::CanvasHistory strokeHistory;
    // Clips the stroke layer to where the piece's artwork has alpha above 0.5.
    std::map<std::string, engine::RefPtr<engine::ClippingNode>> clips;
    // The S × S guide layer shown under the strokes.
    std::map<std::string, engine::RefPtr<engine::RenderTexture>> guideRTs;
    std::map<std::string, engine::RefPtr<engine::Image>> guideImages;
    // The piece's centre on the page, y up from the page's bottom edge.
    std::map<std::string, engine::Vec2> picPagePos;
    // Pieces whose artwork stays in the composed drawing.
    std::map<std::string, bool> noClear;
    std::map<std::string, std::vector<engine::Vec2>> strokePoints;
    // Pieces that have had a curve since the touch began: their first stroke point is stamped.
    std::set<std::string> curvedPieces;
    // The finger has moved over the step since it came down (a tap paints nothing).
    bool moved = false;
    engine::ParticleSystem* particles = nullptr;
    engine::RefPtr<engine::RenderTexture> snapshotRT;
    std::vector<int> celebrateBag;

private:
    // Expires with this DrawStep: the page save completes on its own clock and may find the
    // scene, and this engine with it, already gone.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
    // Held so that its hook and the piece filling can be stopped when this engine goes first.
    engine::RefPtr<PieceStage> stage_;
};
