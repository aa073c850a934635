// The weekly contest's pop-ups laid out in code: the contest pop-up with its tab bar, the vote panel
// with its continue panel, the entry panel and the leaderboard, the rules pop-up, the reward pop-up and
// the entry pop-up the photo screen's send button opens.
// They are scene pop-ups (made once, kept while closed), placed under the main menu's pop-up holder.

#include "contests/weekly/ChooseDollPopUp.h"
#include "contests/weekly/ContestPopUp.h"
#include "contests/weekly/DollDetailViewer.h"
#include "contests/weekly/GiveContestRewardPopUp.h"
#include "contests/weekly/TimePanel.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Mask.h"
#include "foundation/popups/PopUpManager.h"
#include "scene/ContestAssembly.h"
#include "scene/PhotoPreviewWidget.h"
#include "scene/PopUpKit.h"

namespace game {
namespace {

using Palette = PopUpPalette;

// Makes the rect follow its parent: with anchors in opposite corners, a zero size delta means
// exactly the parent's size. The object must already have a RectTransform, as the pointer is used
// unchecked.
void Stretch(engine::GameObject& go) {
  auto* rect = go.GetComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
}

// Starts one pop-up: a root over the whole holder and a backdrop as its first child, so what is
// added later is drawn in front. The root comes back still inactive, which the callers rely on
// while they fill in references.
engine::GameObject& PopUpRoot(PopUpKit& kit, PopUpHolder& holder, const std::string& name) {
  engine::GameObject& root = kit.Ui(name, holder.gameObject());
  // Inactive while it is put together: its parts wake when it first opens, with every reference set.
  root.SetActive(false);
  Stretch(root);
  root.AddComponent<engine::Canvas>();
  // A nested canvas is raycast on its own: without this component the buttons under it would get
  // no taps.
  root.AddComponent<engine::GraphicRaycaster>();
  engine::GameObject& backdrop = kit.Ui("Backdrop", root);
  Stretch(backdrop);
  // On stretched anchors the size delta is added to the parent's size: a root of 1080 x 1920 would
  // get a backdrop of 5080 x 5920.
  backdrop.GetComponent<engine::RectTransform>()->SetSizeDelta({4000, 4000});
  backdrop.AddComponent<engine::Image>().color = Palette::kBackdrop;
  return root;
}

// A layer as large as its parent. It has no graphic of its own, so taps pass through it unless the
// caller adds an image.
engine::GameObject& Area(PopUpKit& kit, engine::GameObject& parent, const std::string& name) {
  engine::GameObject& go = kit.Ui(name, parent);
  Stretch(go);
  return go;
}

// An image slot whose place is a bounding box, as the aspect is kept: a 1:2 picture in a 400 x 700
// slot is drawn 350 x 700.
engine::Image& Picture(PopUpKit& kit, engine::GameObject& parent, const std::string& name,
                       const PopUpPlace& place) {
  engine::GameObject& go = kit.Ui(name, parent);
  PopUpKit::Place(go, place);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.preserveAspect = true;
  // An enabled image without a sprite is drawn as a plain rectangle, so the slot stays off until
  // it is enabled along with a picture.
  image.SetEnabled(false);
  return image;
}

// Returns the object, not its image: it is shown by activating it. It starts hidden and lets taps
// through to what it covers.
engine::GameObject& Spinner(PopUpKit& kit, engine::GameObject& parent, const PopUpPlace& place) {
  engine::Image& dot = kit.Rounded(parent, "Loading", place, Palette::kViolet.WithAlpha(0.6f));
  dot.raycastTarget = false;
  dot.gameObject().SetActive(false);
  return dot.gameObject();
}

// The rank a contestant's star points reach, in the rank's own colours.
ProgressStatusText& RankText(PopUpKit& kit, engine::GameObject& parent, const PopUpPlace& place) {
  engine::GameObject& go = kit.Ui("Rank", parent);
  PopUpKit::Place(go, place);
  engine::Text& text = go.AddComponent<engine::Text>();
  text.fontSize = 28;
  text.color = Palette::kInk;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  auto& rank = go.AddComponent<ProgressStatusText>();
  rank.Text = &text;
  rank.textType = TextType::Header;
  go.SetActive(false);
  return rank;
}

// A table of rows in one column under a mask; the first row is the template.
ContestansListView& Table(PopUpKit& kit, engine::GameObject& parent, const PopUpPlace& place,
                          ContestansListMode mode, float rowHeight) {
  engine::GameObject& frame = kit.Ui("Table", parent);
  PopUpKit::Place(frame, place);
  frame.AddComponent<engine::Image>().color = Palette::kSoft;
  frame.AddComponent<engine::Mask>();
  engine::GameObject& content = kit.Ui("Rows", frame);
  Stretch(content);
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  // The 20 units are the left and right padding set below, 10 each: a table 860 wide gets rows of
  // 840. Change the padding and this width together, or the rows stop fitting the frame.
  grid.cellSize = {place.size.x - 20, rowHeight};
  grid.spacing = {0, 8};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // One column, so rows stack with 8 between them: rows 110 high repeat every 118, and a table 640
  // high shows five whole rows and part of a sixth.
  grid.constraintCount = 1;
  grid.padding = {10, 10, 10, 10};

  engine::GameObject& row = kit.Ui("Row", content);
  engine::Image& bg = row.AddComponent<engine::Image>();
  bg.sprite = kit.Sprites().rounded;
  bg.type = engine::ImageType::Sliced;
  auto& view = row.AddComponent<ContestantInTable>();
  view.bg = &bg;
  view.defaultColor = Palette::kWhite;
  view.myItemColor = Palette::kTitleBand;
  view.placementText =
      &kit.Label(row, "Place", {{0, 0.5f}, {60, 0}, {100, rowHeight}}, "", "", 48, Palette::kInk);
  view.placementImage = &Picture(kit, row, "PlaceImage", {{0, 0.5f}, {60, 0}, {90, 90}});
  view.dollImage = &Picture(kit, row, "Doll", {{0.5f, 0.5f}, {0, 0}, {rowHeight - 10, rowHeight - 10}});
  view.likesText =
      &kit.Label(row, "Likes", {{1, 0.5f}, {-90, 0}, {160, rowHeight}}, "", "", 44, Palette::kPink);
  view.progressPointsText =
      &kit.Label(row, "Stars", {{0.5f, 0.5f}, {200, 22}, {200, rowHeight / 2}}, "", "", 36, Palette::kViolet);
  // Points and rank share the column right of the middle, the points above and the rank below,
  // each in a box half the row high.
  view.progressStatusText = &RankText(kit, row, {{0.5f, 0.5f}, {200, -24}, {220, rowHeight / 2}});
  view.loadingCircle = &Spinner(kit, row, {{0.5f, 0.5f}, {0, 0}, {50, 50}});
  // While inactive, the template takes no cell in the grid, as layout groups skip inactive
  // children.
  row.SetActive(false);

  auto& list = frame.AddComponent<ContestansListView>();
  list.mode = mode;
  list.parentForContestantRecord = &content;
  return list;
}

// A tapped contestant's doll, large over the pop-up's panel, with her likes, rank and star points.
DollDetailViewer& DetailViewer(PopUpKit& kit, engine::GameObject& parent, const PopUpSprites& sprites) {
  // The viewer component goes on this full-size root, so switching one object hides dim and card
  // together. Call this after the parent's other parts are made: sibling order puts the viewer
  // above them.
  engine::GameObject& root = Area(kit, parent, "DollDetailViewer");
  // The dim takes the taps meant for what lies under the viewer.
  root.AddComponent<engine::Image>().color = Palette::kBackdrop;
  engine::GameObject& card =
      kit.Rounded(root, "Card", {{0.5f, 0.5f}, {0, 0}, {840, 1320}}, Palette::kPanel).gameObject();
  auto& viewer = root.AddComponent<DollDetailViewer>();
  viewer.progressStatusText = &RankText(kit, card, {{0.5f, 1}, {0, -70}, {640, 80}});
  // RankText makes its text at size 28 for a table row; the card's box is 640 x 80, so the size is
  // raised here.
  viewer.progressStatusText.Get()->Text->fontSize = 44;
  viewer.dollPreviewAndSpine = &MakeDollPreviewWidget(card, {0, 10}, {700, 1000});
  viewer.likesCount = &kit.Label(card, "Likes", {{0.5f, 0}, {-170, 130}, {320, 100}}, "", "", 64,
                                 Palette::kPink, engine::TextAnchor::MiddleCenter, TextType::Header);
  kit.Label(card, "LikesCaption", {{0.5f, 0}, {-170, 60}, {320, 60}}, "key.likes", "likes", 36,
            Palette::kInk);
  // The points and their caption go together: a contestant without star points shows neither.
  engine::GameObject& points = kit.Ui("Points", card);
  // Lines the points up with the likes beside them. Taking places as centres, the group spans 20
  // to 180, so the number lies at 180 - 50 = 130 and the caption at 20 + 40 = 60, the same heights
  // as the likes and their caption.
  PopUpKit::Place(points, {{0.5f, 0}, {170, 100}, {320, 160}});
  viewer.progressPointsText =
      &kit.Label(points, "Stars", {{0.5f, 1}, {0, -50}, {320, 100}}, "", "", 56, Palette::kViolet,
                 engine::TextAnchor::MiddleCenter, TextType::Header);
  kit.Label(points, "StarsCaption", {{0.5f, 0}, {0, 40}, {320, 60}}, "key.starPoints", "star points", 36,
            Palette::kInk);
  viewer.closeButton = &kit.IconButton(card, "DetailCloseButton", {{1, 1}, {-30, -30}, {120, 120}},
                                       sprites.cross, Palette::kViolet);
  root.SetActive(false);
  return viewer;
}

// The coloured face of a pill button (its own image only takes the taps).
engine::Image* Face(engine::Button& pill) {
  // Only direct children are searched. Without a child named Face the pill's own image is
  // returned; a Face child that has no image gives null, not that fallback.
  for (engine::Transform* child : pill.transform().children()) {
    if (child->gameObject().name() == "Face") return child->gameObject().GetComponent<engine::Image>();
  }
  return pill.gameObject().GetComponent<engine::Image>();
}

// One of the two dolls to vote between. x is the offset from the middle: at -225 and 225, cards
// 420 wide leave a gap of 30, from -15 to 15.
VoteVariant& Variant(PopUpKit& kit, engine::GameObject& parent, const std::string& name, float x) {
  engine::GameObject& go = kit.Ui(name, parent);
  PopUpKit::Place(go, {{0.5f, 0.5f}, {x, 80}, {420, 720}});
  engine::Image& frame = go.AddComponent<engine::Image>();
  frame.sprite = kit.Sprites().rounded;
  frame.type = engine::ImageType::Sliced;
  frame.color = Palette::kSoft;
  auto& variant = go.AddComponent<VoteVariant>();
  variant.panelToAnimate = &go;
  engine::Button& tap = go.AddComponent<engine::Button>();
  tap.onClick.AddListener([&variant] { variant.OnPointerClick(); });
  variant.dollImage = &Picture(kit, go, "Doll", {{0.5f, 0.5f}, {0, 0}, {400, 700}});
  engine::Image& heart =
      kit.Rounded(go, "Heart", {{0.5f, 0.5f}, {0, 0}, {200, 200}}, Palette::kPink.WithAlpha(0.8f));
  heart.raycastTarget = false;
  heart.gameObject().SetActive(false);
  variant.heart = &heart;
  variant.loadingCircle = &Spinner(kit, go, {{0.5f, 0.5f}, {0, 0}, {80, 80}});
  return variant;
}

}  // namespace

// Each of the four blocks goes the same way: an inactive root, its panel, the component with its
// references, then registration. The contest manager is only stored in the parts that need it;
// nothing is called on it here.
WeeklyContestPopUps BuildWeeklyContestPopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                                             contests::IContestManager* contestManager) {
  WeeklyContestPopUps made;
  PopUpSprites sprites;
  // The kit and the sprites end with this function, so no click listener may capture them; those
  // below capture components only.
  PopUpKit kit(scene, sprites);

  // --- the contest pop-up ---
  engine::GameObject& root = PopUpRoot(kit, holder, "ContestPopUp");
  engine::GameObject& panel = kit.Panel(root, {1000, 1640});
  // The panel's parent. The close and info buttons are its children, made after the panel, so they
  // lie over the panel and whatever is inside it.
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& weekendTab =
      kit.PillButton(panel, "FashionWeekendTab", {{0.5f, 1}, {-230, -80}, {420, 110}}, "key.fashionWeekend",
                     "Fashion weekend", Palette::kPink);
  engine::Button& boardTab = kit.PillButton(panel, "LeaderboardTab", {{0.5f, 1}, {230, -80}, {420, 110}},
                                            "key.leaderboard", "Leaderboard", Palette::kSoft);
  engine::Button& close =
      kit.IconButton(rim, "CloseButton", {{1, 1}, {-30, -30}, {120, 120}}, sprites.cross, Palette::kViolet);
  engine::Button& info =
      kit.IconButton(rim, "InfoButton", {{0, 1}, {30, -30}, {120, 120}}, sprites.retry, Palette::kViolet);
  engine::GameObject& panelsObject = Area(kit, panel, "Panels");
  auto& popUp = root.AddComponent<ContestPopUp>();
  auto& tabs = root.AddComponent<UpPanelController>();
  // These are the visible faces, not the images that take the taps, so a colour change can be
  // seen. The two colours below match those the pills are made with: the weekend tab looks chosen
  // from the start.
  tabs.fashionWeekendBack = Face(weekendTab);
  tabs.leaderBoardBack = Face(boardTab);
  tabs.activeColor = Palette::kPink;
  tabs.inactiveColor = Palette::kSoft;
  auto& panels = root.AddComponent<PanelsController>();
  popUp.upPanelController = &tabs;
  popUp.panelsController = &panels;
  popUp.contestManager = contestManager;
  // tabs is itself a reference, so this capture binds the component in the scene and not a local
  // variable; the listener stays valid after this function returns.
  weekendTab.onClick.AddListener([&tabs] { tabs.SetGroup(ContestPanelGroup::FashionWeekend, true); });
  boardTab.onClick.AddListener([&tabs] { tabs.SetGroup(ContestPanelGroup::Leaderboard, true); });
  close.onClick.AddListener([&popUp] { popUp.OnCloseButtonClicked(); });
  info.onClick.AddListener([&popUp] { popUp.OnInfoButtonClicked(); });

  // The vote.
  engine::GameObject& voteObject = Area(kit, panelsObject, "VotePanel");
  auto& vote = voteObject.AddComponent<VotePanel>();
  vote.contestPanel = ContestPanel::Vote;
  vote.leftImage = &Variant(kit, voteObject, "Left", -225);
  vote.rightImage = &Variant(kit, voteObject, "Right", 225);
  vote.progressBarText = &kit.Label(voteObject, "Progress", {{0.5f, 0}, {0, 230}, {400, 90}}, "", "0/7", 60,
                                    Palette::kInk, engine::TextAnchor::MiddleCenter, TextType::Header);
  engine::GameObject& continueObject = Area(kit, voteObject, "ContinuePanel");
  // The backing takes the taps that would otherwise reach the two vote cards. As a later child of
  // the vote panel, this panel covers the cards and is hidden whenever the vote is.
  continueObject.AddComponent<engine::Image>().color = Palette::kPanel;
  auto& cont = continueObject.AddComponent<ContinueVotePanel>();
  kit.Label(continueObject, "Title", {{0.5f, 1}, {0, -230}, {800, 100}}, "key.roundDone", "Round complete!",
            60, Palette::kInk, engine::TextAnchor::MiddleCenter, TextType::Header);
  cont.contestantListView =
      &Table(kit, continueObject, {{0.5f, 0.5f}, {0, 60}, {860, 560}}, ContestansListMode::TopNAndMy, 120);
  cont.preloader = &Spinner(kit, continueObject, {{0.5f, 0.5f}, {0, 60}, {100, 100}});
  engine::Button& again =
      kit.PillButton(continueObject, "ContinueButton", {{0.5f, 0}, {-220, 200}, {400, 130}}, "key.continue",
                     "Continue", Palette::kPink);
  engine::Button& results =
      kit.PillButton(continueObject, "ResultsButton", {{0.5f, 0}, {220, 200}, {400, 130}}, "key.results",
                     "Results", Palette::kViolet);
  again.onClick.AddListener([&cont] { cont.OnContinueClick(); });
  results.onClick.AddListener([&cont] { cont.OnResultsClick(); });
  continueObject.SetActive(false);
  vote.continuePanel = &cont;

  // The entry.
  engine::GameObject& entryObject = Area(kit, panelsObject, "ChooseDollPanel");
  auto& entry = entryObject.AddComponent<ChooseDollPanel>();
  entry.contestPanel = ContestPanel::ChooseDoll;
  engine::GameObject& before = Area(kit, entryObject, "BeforeChooseDoll");
  kit.Label(before, "Hint", {{0.5f, 0.5f}, {0, 200}, {820, 300}}, "key.chooseDollHint",
            "Dress a doll and send her from the photo screen!", 54, Palette::kInk);
  engine::Button& choose = kit.PillButton(before, "ChooseDollButton", {{0.5f, 0.5f}, {0, -150}, {520, 140}},
                                          "key.chooseDoll", "Choose a doll", Palette::kPink);
  choose.onClick.AddListener([&popUp] { popUp.OnChooseDollClicked(); });
  engine::GameObject& after = Area(kit, entryObject, "AfterChooseDoll");
  kit.Label(after, "Sent", {{0.5f, 1}, {0, -230}, {820, 100}}, "key.dollSent", "Your doll takes part!", 54,
            Palette::kInk);
  entry.dollImage = &Picture(kit, after, "Doll", {{0.5f, 0.5f}, {0, -40}, {700, 1000}});
  // The starting state is that no doll was sent: the hint shows and this half is hidden. Both
  // halves fill the same area, so showing them together would lay one over the other.
  after.SetActive(false);
  entry.beforeChooseDoll = &before;
  entry.afterChooseDoll = &after;

  // The standings.
  engine::GameObject& boardObject = Area(kit, panelsObject, "Leaderboard");
  auto& board = boardObject.AddComponent<Leaderboard>();
  board.contestPanel = ContestPanel::Leaderboard;
  board.contestPanelGroup = ContestPanelGroup::Leaderboard;
  board.previousOrPreliminaryContestResultText =
      &kit.Label(boardObject, "ResultTitle", {{0.5f, 1}, {0, -190}, {900, 80}}, "", "", 50, Palette::kInk,
                 engine::TextAnchor::MiddleCenter, TextType::Header);
  // Indexed by place from zero: the first stands in the middle and highest, the second 300 to the
  // left and 50 lower, the third 300 to the right and 80 lower. At 260 wide they stay 40 apart.
  const float pedestalX[] = {0, -300, 300};
  const float pedestalY[] = {-420, -470, -500};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& pedestalObject = kit.Ui("Pedestal" + std::to_string(i + 1), boardObject);
    PopUpKit::Place(pedestalObject, {{0.5f, 1}, {pedestalX[i], pedestalY[i]}, {260, 360}});
    // The whole pedestal takes the tap that opens her doll in detail (the doll's own parts take none).
    pedestalObject.AddComponent<engine::Image>().color = Palette::kWhite.WithAlpha(0);
    auto& pedestal = pedestalObject.AddComponent<ContestantInPedestal>();
    pedestal.dollPreviewAndSpine = &MakeDollPreviewWidget(pedestalObject, {0, 20}, {250, 320});
    kit.Label(pedestalObject, "Place", {{0.5f, 0}, {0, 10}, {100, 60}}, "", std::to_string(i + 1), 48,
              Palette::kPink);
    // Pushed in order of place, so index 0 is first place and agrees with the number on its label;
    // keep that order when changing the layout.
    board.pedestals.push_back(&pedestal);
  }
  board.contestantListView =
      &Table(kit, boardObject, {{0.5f, 0}, {0, 420}, {900, 640}}, ContestansListMode::All, 110);
  board.contestStartOrEndText =
      &kit.Label(boardObject, "StartOrEnd", {{0.5f, 0}, {-150, 50}, {500, 70}}, "", "", 40, Palette::kInk);
  engine::GameObject& timeObject = kit.Ui("TimePanel", boardObject);
  PopUpKit::Place(timeObject, {{0.5f, 0}, {250, 50}, {400, 70}});
  auto& time = timeObject.AddComponent<TimePanelWithRotatingClock>();
  time.contestManager = contestManager;
  time.timeText =
      &kit.Label(timeObject, "Time", {{0.5f, 0.5f}, {20, 0}, {360, 70}}, "", "", 40, Palette::kViolet);
  engine::Image& clock = kit.Rounded(timeObject, "Clock", {{0, 0.5f}, {40, 0}, {56, 56}}, Palette::kViolet);
  clock.sprite = sprites.retry;
  clock.type = engine::ImageType::Simple;
  clock.raycastTarget = false;
  // Despite its name, this field takes the clock's game object and not a renderer.
  time.spriteRenderer = &clock.gameObject();

  // The loading circle over the panels while the server's status and contestants are on their way.
  engine::GameObject& loadingPanel = Area(kit, panel, "LoadingPanel");
  // As a later child of the same panel it lies over the tabs and panels, and its image holds back
  // their taps. The close and info buttons lie outside the panel and above it, so they can still
  // be tapped during loading.
  loadingPanel.AddComponent<engine::Image>().color = Palette::kPanel.WithAlpha(0.7f);
  engine::Image& circle =
      kit.Rounded(loadingPanel, "Circle", {{0.5f, 0.5f}, {0, 0}, {160, 160}}, Palette::kViolet);
  circle.sprite = sprites.retry;
  circle.type = engine::ImageType::Simple;
  // On the root and not on the loading panel: that panel gets hidden, and a component on an
  // inactive object receives no updates.
  auto& spinner = root.AddComponent<LoadingCircleRotationUI>();
  spinner.loadingPanel = loadingPanel.GetComponent<engine::RectTransform>();
  spinner.loadingCircle = &circle;
  loadingPanel.SetActive(false);
  popUp.loadingCircleRotationUI = &spinner;

  // A tap on a row or a pedestal shows her doll in detail over the panels.
  DollDetailViewer& viewer = DetailViewer(kit, panel, sprites);
  // One viewer serves both tables and all three pedestals. Made last in the panel, it is drawn
  // over all of them, and over the continue panel and the loading circle too.
  board.contestantListView.Get()->dollDetailViewer = &viewer;
  for (const auto& pedestal : board.pedestals) pedestal.Get()->dollDetailViewer = &viewer;
  cont.contestantListView.Get()->dollDetailViewer = &viewer;

  panels.panels = {&board, &vote, &entry};
  popUp.votePanel = &vote;
  popUp.chooseDollPanel = &entry;
  popUp.leaderboardPanel = &board;
  root.SetActive(false);
  manager.AddPopUp(popUp);
  made.contest = &popUp;

  // --- the rules ---
  engine::GameObject& infoRoot = PopUpRoot(kit, holder, "ContestInfo");
  engine::GameObject& infoPanel = kit.Panel(infoRoot, {900, 900});
  kit.TitleBand(infoPanel, "key.contestRules", "How it works");
  kit.Label(infoPanel, "Rules", {{0.5f, 0.5f}, {0, -40}, {800, 560}}, "key.contestRulesText",
            "Send a dressed doll while the contest takes entries, vote for the dolls you like while it runs, "
            "and win a pet when it ends.",
            46, Palette::kInk);
  auto& rules = infoRoot.AddComponent<ContestInfo>();
  // The rules come up from below the screen, rise a little past their place and settle; closed, they
  // lift and drop back out the way they came.
  rules.panelTransformToAnimate =
      infoPanel.transform().parent()->gameObject().GetComponent<engine::RectTransform>();
  // What moves is the panel's parent, which carries the close button along; the backdrop lies
  // outside it and stays still.
  rules.isNeedAppearingAnimation = true;
  rules.appearingAnimationCurve.Direction = AnimationAxisDirection::VERTICAL;
  rules.appearingAnimationCurve.Duration = 0.45f;
  // Key times are shares of the duration, values are offsets from the resting place: 50 above at
  // 0.6 x 0.45 = 0.27 s, 12 below at 0.36 s, 0 at 0.45 s. The last value must be 0, or the panel
  // would rest off its place.
  rules.appearingAnimationCurve.Vertical =
      engine::AnimationCurve({{0, -1600}, {0.6f, 50}, {0.8f, -12}, {1, 0}});
  rules.isNeedDisappearingAnimation = true;
  rules.disappearingAnimationCurve.Direction = AnimationAxisDirection::VERTICAL;
  rules.disappearingAnimationCurve.Duration = 0.3f;
  // Begins at 0, where the opening curve ends, so there is no jump: 60 up at 0.35 x 0.3 = 0.105 s,
  // then down to -1600, where the opening starts.
  rules.disappearingAnimationCurve.Vertical = engine::AnimationCurve({{0, 0}, {0.35f, 60}, {1, -1600}});
  engine::Button& infoClose =
      kit.IconButton(infoPanel.transform().parent()->gameObject(), "CloseButton",
                     {{1, 1}, {-30, -30}, {120, 120}}, sprites.cross, Palette::kViolet);
  infoClose.onClick.AddListener([&rules] { rules.Close(); });
  infoRoot.SetActive(false);
  manager.AddPopUp(rules);
  made.info = &rules;

  // --- the reward ---
  engine::GameObject& rewardRoot = PopUpRoot(kit, holder, "GiveContestRewardPopUp");
  engine::GameObject& rewardPanel = kit.Panel(rewardRoot, {940, 1400});
  kit.TitleBand(rewardPanel, "key.contestReward", "You won a pet!");
  auto& reward = rewardRoot.AddComponent<GiveContestRewardPopUp>();
  reward.contestManager = contestManager;
  engine::GameObject& petParent = kit.Ui("Pet", rewardPanel);
  PopUpKit::Place(petParent, {{0.5f, 1}, {0, -360}, {400, 400}});
  reward.parentForPet = &petParent;
  reward.petText = &kit.Label(rewardPanel, "PetName", {{0.5f, 1}, {0, -360}, {400, 120}}, "", "", 80,
                              Palette::kPink, engine::TextAnchor::MiddleCenter, TextType::Header);
  reward.preloader = &Spinner(kit, rewardPanel, {{0.5f, 1}, {0, -360}, {100, 100}});
  reward.contestansList =
      &Table(kit, rewardPanel, {{0.5f, 0}, {0, 480}, {820, 500}}, ContestansListMode::TopNAndMy, 110);
  engine::Button& ok = kit.PillButton(rewardPanel, "OkButton", {{0.5f, 0}, {0, 120}, {400, 130}}, "key.ok",
                                      "OK", Palette::kPink);
  ok.onClick.AddListener([&reward] { reward.Close(); });
  // The reward needs a viewer of its own: the contest pop-up's one lies under that pop-up's root
  // and cannot show while that root is inactive.
  reward.contestansList.Get()->dollDetailViewer = &DetailViewer(kit, rewardPanel, sprites);
  rewardRoot.SetActive(false);
  manager.AddPopUp(reward);
  made.reward = &reward;

  // --- the entry: the doll just dressed and the send button ---
  engine::GameObject& sendRoot = PopUpRoot(kit, holder, "ChooseDollPopUp");
  engine::GameObject& sendPanel = kit.Panel(sendRoot, {940, 1320});
  kit.TitleBand(sendPanel, "key.sendToContest", "Send her to the contest?");
  auto& send = sendRoot.AddComponent<ChooseDollPopUp>();
  send.contestManager = contestManager;
  send.dollImage = &Picture(kit, sendPanel, "Doll", {{0.5f, 0.5f}, {0, 60}, {700, 700}});
  engine::GameObject& notice = kit.Ui("FailNotice", sendPanel);
  PopUpKit::Place(notice, {{0.5f, 0}, {0, 300}, {860, 150}});
  notice.AddComponent<engine::Image>().color = Palette::kSoft;
  kit.Label(notice, "Message", {{0.5f, 0.5f}, {0, 0}, {820, 140}}, "key.no_connection",
            "No connection. Check your internet and try again.", 42, Palette::kInk);
  // Hidden at the start; the pop-up gets the whole object, so backing and message appear together.
  notice.SetActive(false);
  send.failNotice = &notice;
  // The send and close buttons are passed as references with no listener added here, unlike the
  // rules' close button and the reward's OK.
  send.sendButton = &kit.PillButton(sendPanel, "SendButton", {{0.5f, 0}, {0, 130}, {460, 140}}, "key.send",
                                    "Send", Palette::kPink);
  send.closeButton = &kit.IconButton(sendPanel.transform().parent()->gameObject(), "CloseButton",
                                     {{1, 1}, {-30, -30}, {120, 120}}, sprites.cross, Palette::kViolet);
  sendRoot.SetActive(false);
  manager.AddPopUp(send);
  made.choose = &send;
  return made;
}

}  // namespace game
