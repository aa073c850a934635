#include <cmath>

#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestPanels.h"
#include "contests/weekly/DollDetailViewer.h"
#include "contests/weekly/Leaderboard.h"
#include "contests/weekly/TimePanel.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/ui/RectTransform.h"
#include "tests/contests/ContestFixture.h"
#include "tests/menu/preview/HeldPreviewLayer.h"

namespace game::testing {
namespace {

TEST(TimePanelText, DaysHoursAndMinutesWithoutSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute, and a second that is dropped.
  // Parts that are zero are left out, so 3600 gives no minutes and 59 gives an empty text. Each
  // part ends with a space.
  const Case cases[] = {{90061, "1d 1h 1 min "}, {3600, "1h "}, {59, ""}, {0, ""}, {-5, ""},
                        {7260, "2h 1 min "}};
  for (const Case& c : cases) EXPECT_EQ(TimePanel::Format(c.seconds, "d", "h", "min"), c.text) << c.seconds;
}

// Counts the calls to Show and passes them on to Panel::Show, so the panel still behaves as a real
// one.
class Tab final : public engine::ComponentT<Tab, Panel> {
 public:
  int shown = 0;
  void Show() override {
    ++shown;
    Panel::Show();
  }
};

// Builds the small UI trees these tests need and hands out contestants whose order is known.
class ContestViewsTest : public ContestTest {
 protected:
  engine::GameObject& Ui(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& go =
        engine.scene().CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
    go.AddComponent<engine::RectTransform>();
    return go;
  }
  // Builds a table with one inactive row. The list is given only the rows' parent, so it has to
  // find that row there and make the visible rows from it.
  ContestansListView& Table(ContestansListMode mode) {
    engine::GameObject& frame = Ui("Table");
    engine::GameObject& rows = Ui("Rows", &frame);
    engine::GameObject& row = Ui("Row", &rows);
    auto& view = row.AddComponent<ContestantInTable>();
    view.placementText = &Ui("Place", &row).AddComponent<PopUpTextLike>();
    row.SetActive(false);
    auto& list = frame.AddComponent<ContestansListView>();
    list.mode = mode;
    list.parentForContestantRecord = &rows;
    return list;
  }
  // Keeps the last text set, so that a test can read what a view wrote. Table may name this class
  // above its declaration because member function bodies are compiled once the whole class is
  // known.
  class PopUpTextLike final : public engine::ComponentT<PopUpTextLike, TMPProWithFont> {
   public:
    void SetText(const std::string& t) override { text = t; }
    std::string text;
  };
  // Ids rise from 100 while scores fall from n, so the list is already in ranking order without
  // ties. For n = 3 the ids 100, 101, 102 have scores 3, 2, 1.
  static std::vector<ContestContestantData> Contestants(int n) {
    std::vector<ContestContestantData> list(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      list[static_cast<std::size_t>(i)].participantId = 100 + i;
      list[static_cast<std::size_t>(i)].score = n - i;
      list[static_cast<std::size_t>(i)].pictureUrl = "http://pics.test/" + std::to_string(i) + ".png";
    }
    // The views are given lists that have been through ranking, so the places are set here as
    // well.
    ContestManager::RankByScore(list);
    return list;
  }
  // Ids come in row order, so comparing the vectors checks both the choice of rows and their
  // order.
  std::vector<int> Shown(const ContestansListView& list) {
    std::vector<int> ids;
    for (const auto& row : list.Rows()) ids.push_back(row.Get()->ParticipantId());
    return ids;
  }
};

TEST_F(ContestViewsTest, TheTableShowsTheTopAndThePlayersOwnPlaceByMode) {
  ContestansListView& top = Table(ContestansListMode::TopNAndMy);
  top.Setup(106, Contestants(20));
  // Participant 106 is seventh of 20, so her row follows the top three.
  EXPECT_EQ(Shown(top), (std::vector<int>{100, 101, 102, 106}));
  top.Setup(101, Contestants(20));
  // Participant 101 is already among the top three and gets no second row.
  EXPECT_EQ(Shown(top), (std::vector<int>{100, 101, 102}));
  ContestansListView& mine = Table(ContestansListMode::OnlyMy);
  // No contestant has the id -1, so a table of the player's own place stays empty.
  mine.Setup(-1, Contestants(5));
  EXPECT_TRUE(mine.Rows().empty());
}

TEST_F(ContestViewsTest, RowsReadByPlaceWhateverTheReplyOrderAndShowThePlaceAsTextPastTheSprites) {
  ContestansListView& all = Table(ContestansListMode::All);
  // Three sprites cover places 1 to 3, which leaves the fourth row to show its place as text.
  for (int i = 0; i < 3; ++i)
    all.placementsSprites.push_back(engine::Sprite::Create(engine::Texture::Create(2, 2)));
  std::vector<ContestContestantData> list = Contestants(4);
  // The list arrives as 103 down to 100, with the places already given, so the rows must be
  // ordered by place and not by arrival.
  std::reverse(list.begin(), list.end());
  all.Setup(-1, list);
  EXPECT_EQ(Shown(all), (std::vector<int>{100, 101, 102, 103}));
  auto* fourth = all.Rows()[3].Get();
  EXPECT_TRUE(fourth->placementText.Get()->gameObject().activeSelf());
  // The cast holds because Table puts a PopUpTextLike in the row it builds, and the shown rows
  // come from that one.
  EXPECT_EQ(static_cast<PopUpTextLike*>(fourth->placementText.Get())->text, "4");
  EXPECT_FALSE(all.Rows()[0].Get()->placementText.Get()->gameObject().activeSelf());
}

TEST_F(ContestViewsTest, SwitchingPanelsShowsTheTargetOnceUnlessForcedAndTheMarkedTabDoesNothing) {
  auto& controller = engine.scene().CreateGameObject("Panels").AddComponent<PanelsController>();
  Tab& vote = Ui("Vote").AddComponent<Tab>();
  vote.contestPanel = ContestPanel::Vote;
  Tab& board = Ui("Board").AddComponent<Tab>();
  board.contestPanel = ContestPanel::Leaderboard;
  controller.panels = {&board, &vote};
  controller.SwitchPanel(ContestPanel::Vote, false);
  controller.SwitchPanel(ContestPanel::Vote, false);
  // The second unforced switch names the panel already shown and does not call Show again; the
  // forced one below does.
  EXPECT_EQ(vote.shown, 1);
  EXPECT_FALSE(board.gameObject().activeSelf());
  controller.SwitchPanel(ContestPanel::Vote, true);
  EXPECT_EQ(vote.shown, 2);
  // No panel in the list stands for ChooseDoll, so the switch hides the current panel and leaves
  // none active.
  controller.SwitchPanel(ContestPanel::ChooseDoll, true);
  EXPECT_FALSE(vote.gameObject().activeSelf());
  EXPECT_EQ(controller.ActivePanel(), nullptr);

  auto& tabs = engine.scene().CreateGameObject("Tabs").AddComponent<UpPanelController>();
  int boardClicks = 0;
  tabs._onLeaderBoardButton = [&] { ++boardClicks; };
  tabs.SetGroup(ContestPanelGroup::FashionWeekend, true);
  tabs.SetGroup(ContestPanelGroup::Leaderboard, false);
  // Turning the Leaderboard group off raises no click; turning it on below raises exactly one.
  EXPECT_EQ(boardClicks, 0);
  tabs.SetGroup(ContestPanelGroup::FashionWeekend, false);
  tabs.SetGroup(ContestPanelGroup::Leaderboard, true);
  EXPECT_EQ(boardClicks, 1);
}

TEST_F(ContestViewsTest, TheClockTurnsAboutZByItsSpeedEveryFrameOnceItHasAPictureAndStopsWhenDisabled) {
  engine::GameObject& panelObject = Ui("Time");
  panelObject.SetActive(false);
  auto& time = panelObject.AddComponent<TimePanelWithRotatingClock>();
  // The speed is set while the panel is inactive, so it is in place when activation starts the
  // turning.
  time.rotationSpeed = 10;
  panelObject.SetActive(true);
  EXPECT_TRUE(time.Rotating());
  Frames(5);  // no picture yet: the turn waits
  engine::GameObject& clock = Ui("Clock", &panelObject);
  // The five frames before this must not be made up for: three turns of 10 give 355 + 30 = 385,
  // which is 25, whereas eight would give 435, which is 75.
  clock.transform().SetLocalEulerAngles({20, 0, 355});
  time.spriteRenderer = &clock;
  Frames(3);
  const float z = clock.transform().localEulerAngles().z;
  // The remainder is taken so that an angle kept as 385 and one wrapped to 25 both pass.
  EXPECT_NEAR(std::fmod(z, 360.0f), 25.0f, 0.01f) << "355 and three turns of 10, past 360";
  EXPECT_NEAR(clock.transform().localEulerAngles().x, 0.0f, 0.01f) << "the tilt is dropped";
  panelObject.SetActive(false);
  EXPECT_FALSE(time.Rotating());
  // The clock object is unchanged by the test here, so any difference in z would come from a turn
  // that outlived the disabling.
  Frames(3);
  EXPECT_NEAR(clock.transform().localEulerAngles().z, z, 0.01f);
}

// A tap on a row or a pedestal opens her doll in detail once her picture is in; the table's release
// closes the viewer before the picture it shows is let go.
TEST_F(ContestViewsTest, ATapOpensTheDollInDetailOnceHerPictureIsInAndTheTablesReleaseClosesIt) {
  engine::GameObject& cacheObject = engine.scene().CreateGameObject("ContestImages");
  cacheObject.SetActive(false);
  auto& cache = cacheObject.AddComponent<ContestImageController>();
  // The loader is set before the cache object is activated. Its two-frame delay leaves a gap in
  // which the rows exist without pictures, which the first tap needs.
  cache.loader = [](std::string) -> engine::Task<Data::DollPreviewWithTextData> {
    co_await engine::DelayFrame(2);
    Data::DollPreviewWithTextData record;
    record.Texture = engine::Texture::Create(8, 8, {9, 9, 9, 255});
    // Marks the texture as one its holder has to destroy, so the cache is answerable for it.
    record.IsTextureNeedDestroy = true;
    co_return record;
  };
  cacheObject.SetActive(true);

  engine::GameObject& viewerObject = Ui("DollDetailViewer");
  // The viewer starts inactive, so its active state alone tells whether a tap opened it.
  viewerObject.SetActive(false);
  auto& viewer = viewerObject.AddComponent<DollDetailViewer>();
  auto& likes = Ui("Likes", &viewerObject).AddComponent<PopUpTextLike>();
  engine::GameObject& pointsGroup = Ui("Points", &viewerObject);
  auto& points = Ui("Stars", &pointsGroup).AddComponent<PopUpTextLike>();
  engine::GameObject& offer = Ui("Offer", &viewerObject);
  engine::GameObject& widgetObject = Ui("Widget", &viewerObject);
  auto& widget = widgetObject.AddComponent<DollPreviewImageAndSpine>();
  widget.imageDollPreview = &Ui("Picture", &widgetObject).AddComponent<engine::Image>();
  viewer.likesCount = &likes;
  viewer.progressPointsText = &points;
  viewer.crossPromoOffer = &offer;
  viewer.dollPreviewAndSpine = &widget;

  ContestansListView& table = Table(ContestansListMode::All);
  // The viewer is given to the table before Setup makes the rows; a tap on a row then reaches it
  // through the table.
  table.dollDetailViewer = &viewer;
  std::vector<ContestContestantData> list = Contestants(3);
  // One contestant has star points and the next has none, so both forms of the points line are
  // seen. Their likes come from the scores 3 and 2.
  list[0].dollstars = 12;
  list[1].dollstars = 0;
  table.Setup(-1, list);
  ASSERT_EQ(table.Rows().size(), 3u);
  engine::PointerEventData tap;
  ContestantInTable& first = *table.Rows()[0].Get();
  ContestantInTable& second = *table.Rows()[1].Get();
  first.OnPointerClick(tap);
  EXPECT_FALSE(viewerObject.activeSelf()) << "no picture yet: the tap does nothing";

  // Both rows' loads began in the same Setup and take the same delay, so the second row's picture
  // stands for both being in.
  ASSERT_TRUE(Until([&] { return second.DetailData() && second.DetailData()->DollPreviewData.has_value(); }));
  first.OnPointerClick(tap);
  ASSERT_TRUE(viewerObject.activeSelf());
  EXPECT_EQ(likes.text, "3");
  EXPECT_EQ(points.text, "12");
  EXPECT_TRUE(pointsGroup.activeSelf());
  EXPECT_FALSE(offer.activeSelf()) << "the viewer never shows an offer";
  // The viewer opens at the tap, but its picture may follow some frames later.
  ASSERT_TRUE(Until([&] { return widget.imageDollPreview.Get()->sprite != nullptr; }));
  EXPECT_EQ(widget.imageDollPreview.Get()->sprite->GetTexture(),
            first.DetailData()->DollPreviewData->Texture);

  second.OnPointerClick(tap);
  EXPECT_EQ(likes.text, "2");
  EXPECT_FALSE(pointsGroup.activeSelf()) << "no star points, no points line";
  // The first doll's sprite may still be in place, so a non-null sprite is not enough: the wait
  // ends only when the texture is the second row's.
  ASSERT_TRUE(Until([&] {
    return widget.imageDollPreview.Get()->sprite != nullptr &&
           widget.imageDollPreview.Get()->sprite->GetTexture() ==
               second.DetailData()->DollPreviewData->Texture;
  }));

  table.Release();
  EXPECT_FALSE(viewerObject.activeSelf());
  EXPECT_EQ(widget.imageDollPreview.Get()->sprite, nullptr) << "the viewer let the picture go";
  EXPECT_EQ(cache.HeldCount(), 0u);

  // A pedestal with no viewer set ignores the tap.
  engine::GameObject& pedestalObject = Ui("Pedestal");
  auto& pedestal = pedestalObject.AddComponent<ContestantInPedestal>();
  // Contestant 2 is used again after the table's release dropped her picture, so it has to load
  // anew before the tap is tried.
  pedestal.Init(&list[2]);
  ASSERT_TRUE(Until([&] { return pedestal.DetailData()->DollPreviewData.has_value(); }));
  pedestal.OnPointerClick(tap);
  EXPECT_FALSE(viewerObject.activeSelf());
}

// Pedestals over a picture cache whose downloads end when the test answers them, and a preview widget
// whose doll layers build when the test says.
class PedestalTest : public ContestViewsTest {
 protected:
  PedestalTest() {
    engine::GameObject& cacheObject = engine.scene().CreateGameObject("ContestImages");
    cacheObject.SetActive(false);
    cache_ = &cacheObject.AddComponent<ContestImageController>();
    // The loader returns a task that stays open until Answer completes its source. Capturing
    // `this` is sound while the fixture outlives the downloads it starts.
    cache_->loader = [this](std::string url) -> engine::Task<Data::DollPreviewWithTextData> {
      ++asked_[url];
      auto& source = downloads_[url];
      // A new source replaces the one of an earlier request for the same address, so a repeated
      // download waits for an answer of its own.
      source = engine::CompletionSource<Data::DollPreviewWithTextData>();
      return source.Task();
    };
    cacheObject.SetActive(true);
  }
  ~PedestalTest() override {
    // Nothing may wait on the gate that every widget of the process shares once a test is over.
    for (auto* layer : layers_) layer->Complete(SpineHolderInitStatus::Cancel);
  }

  // Plain pointers to the parts of one pedestal; the scene owns the objects, so a Stand can be
  // copied freely.
  struct Stand {
    ContestantInPedestal* pedestal = nullptr;
    DollPreviewImageAndSpine* widget = nullptr;
    HeldPreviewLayer* doll = nullptr;
    HeldPreviewLayer* pet = nullptr;
    HeldPreviewLayer* category = nullptr;
    // A sprite on a disabled image is not seen, so both the component's state and its sprite
    // count.
    bool PictureShown() const {
      engine::Image* image = widget->imageDollPreview.Get();
      return image->enabled() && image->sprite != nullptr;
    }
    std::shared_ptr<engine::Texture> PictureTexture() const {
      engine::Image* image = widget->imageDollPreview.Get();
      return image->sprite ? image->sprite->GetTexture() : nullptr;
    }
    // Ends all three builds: the doll with success, the pet and the category as having nothing to
    // show. The widget keeps spinning until the layers have been answered.
    void BuildEveryLayer() const {
      doll->Complete(SpineHolderInitStatus::Successeful);
      pet->Complete(SpineHolderInitStatus::EmptyData);
      category->Complete(SpineHolderInitStatus::EmptyData);
    }
  };
  // Makes a pedestal with its preview widget, three layers under test control, a picture and a
  // loading circle.
  Stand MakeStand(const std::string& name) {
    engine::GameObject& root = Ui(name);
    Stand s;
    s.pedestal = &root.AddComponent<ContestantInPedestal>();
    engine::GameObject& widgetObject = Ui("Widget", &root);
    auto layer = [&](const char* n) {
      HeldPreviewLayer* l = &Ui(n, &widgetObject).AddComponent<HeldPreviewLayer>();
      // Remembered so that the destructor can cancel a build the test left open.
      layers_.push_back(l);
      return l;
    };
    s.doll = layer("Doll");
    s.pet = layer("Pet");
    s.category = layer("Category");
    auto& image = Ui("Picture", &widgetObject).AddComponent<engine::Image>();
    // The picture and the circle start off, so when a test sees either one on, the widget has
    // turned it on.
    image.SetEnabled(false);
    engine::GameObject& circle = Ui("Circle", &widgetObject);
    auto& circleImage = circle.AddComponent<engine::Image>();
    circle.SetActive(false);
    s.widget = &widgetObject.AddComponent<DollPreviewImageAndSpine>();
    s.widget->imageDollPreview = &image;
    s.widget->loadingCircle = &circleImage;
    s.widget->dollUIPlaceholder = s.doll;
    s.widget->petUIPlaceholder = s.pet;
    s.widget->categoryUIPlaceholder = s.category;
    // Even a widget that may destroy the pictures it owns leaves the cache's alone.
    s.widget->isDestroyDollTexture = true;
    s.pedestal->dollPreviewAndSpine = s.widget;
    return s;
  }
  /// Ends the download of `url` with a picture of its own, carrying a doll record when `doll` is set.
  std::shared_ptr<engine::Texture> Answer(const std::string& url, const char* doll) {
    // The texture is also returned, so that a test can follow its life after the views have
    // dropped it.
    Data::DollPreviewWithTextData record;
    record.Texture = engine::Texture::Create(8, 8, {40, 50, 60, 255}, url);
    record.IsTextureNeedDestroy = true;
    if (doll != nullptr) record.Data["dolldata"] = std::string(R"({"dollName":")") + doll + R"("})";
    // `at` throws if the address was never asked for, so a test cannot answer a download that did
    // not start. The copy completes the same task, and stays valid even if resumed code puts a new
    // source in the map.
    auto source = downloads_.at(url);
    source.TrySetResult(record);
    // Gives the waiting cache and views frames in which to take the answer.
    Frames(2);
    return record.Texture;
  }
  // Looks the address up without adding it, so asking about one never requested gives 0 and leaves
  // the map as it was.
  int Asked(const std::string& url) const {
    auto it = asked_.find(url);
    return it == asked_.end() ? 0 : it->second;
  }
  // The gate lets one holder in at a time: free means a count of 1 with nobody queued. It is
  // static, so a gate kept by one test would hold up the next.
  static bool GateFree() {
    engine::AsyncGate& gate = DollPreviewImageAndSpine::Semaphore();
    return gate.CurrentCount() == 1 && gate.WaitingCount() == 0;
  }

  ContestImageController* cache_ = nullptr;
  std::map<std::string, int> asked_;
  std::map<std::string, engine::CompletionSource<Data::DollPreviewWithTextData>> downloads_;
  std::vector<HeldPreviewLayer*> layers_;
};

// A picture with her record: the loading circle turns while it comes, then her live doll is built from
// the record and shown; the texture stays the cache's, whatever the widget may destroy of its own.
TEST_F(PedestalTest, APictureWithHerRecordShowsHerLiveDollAndTheTextureStaysTheCaches) {
  std::vector<ContestContestantData> list = Contestants(2);
  Stand stand = MakeStand("Pedestal");
  stand.pedestal->Init(&list[0]);
  EXPECT_TRUE(stand.widget->Spinning()) << "the loading effect shows while the picture comes";
  EXPECT_FALSE(stand.PictureShown());
  // The answer carries a record, so the picture's arrival starts a doll build; the loading effect
  // goes on until the layers are completed.
  std::shared_ptr<engine::Texture> texture = Answer(list[0].pictureUrl, "lia");
  ASSERT_TRUE(stand.pedestal->DetailData()->DollPreviewData.has_value());
  ASSERT_EQ(stand.doll->builds, 1) << "her live doll is built from the picture's record";
  ASSERT_NE(stand.doll->lastDoll, nullptr);
  EXPECT_EQ(stand.doll->lastDoll->DollName(), "lia");
  EXPECT_TRUE(stand.widget->Spinning()) << "still building";
  stand.BuildEveryLayer();
  ASSERT_TRUE(Until([&] { return !stand.widget->Spinning(); }));
  EXPECT_EQ(stand.widget->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine);
  EXPECT_EQ(stand.doll->shows, 1);

  // A row shows the same picture; the pedestal lets go of it without destroying it.
  ContestansListView& table = Table(ContestansListMode::TopN);
  table.Setup(-1, list);
  ASSERT_TRUE(Until([&] { return table.Rows()[0].Get()->DetailData()->DollPreviewData.has_value(); }));
  // The pedestal still holds the picture when the row asks for it, so the cache serves both from
  // one download.
  EXPECT_EQ(Asked(list[0].pictureUrl), 1) << "one download for both views";
  stand.pedestal->Release();
  EXPECT_EQ(stand.widget->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  EXPECT_FALSE(stand.PictureShown());
  EXPECT_EQ(stand.pedestal->DetailData(), nullptr);
  // Two views held the texture and one has let go, so it must still be whole. The table's release
  // takes away the last.
  EXPECT_FALSE(texture->IsDestroyed()) << "the row still shows it";
  table.Release();
  EXPECT_TRUE(texture->IsDestroyed()) << "the cache frees it once the last view lets go";
}

// A picture without a record (or the cache's placeholder for a failed download) is shown as it is: no
// doll is built and the gate that every preview shares is never taken.
TEST_F(PedestalTest, APictureWithoutARecordShowsThePictureOnly) {
  std::vector<ContestContestantData> list = Contestants(1);
  Stand stand = MakeStand("Pedestal");
  stand.pedestal->Init(&list[0]);
  // Without a record there is nothing to build a doll from, so the picture itself is the final
  // state.
  std::shared_ptr<engine::Texture> texture = Answer(list[0].pictureUrl, nullptr);
  ASSERT_TRUE(Until([&] { return !stand.widget->Spinning(); }));
  EXPECT_TRUE(stand.PictureShown());
  EXPECT_EQ(stand.PictureTexture(), texture);
  EXPECT_EQ(stand.doll->builds + stand.pet->builds + stand.category->builds, 0);
  EXPECT_TRUE(GateFree());
  // A row shows the same picture: the pedestal's release leaves it whole, the row's frees it.
  ContestansListView& table = Table(ContestansListMode::TopN);
  table.Setup(-1, list);
  ASSERT_TRUE(Until([&] { return table.Rows()[0].Get()->DetailData()->DollPreviewData.has_value(); }));
  stand.pedestal->Release();
  EXPECT_FALSE(stand.PictureShown());
  EXPECT_FALSE(texture->IsDestroyed()) << "the pedestal never destroys the cache's picture";
  table.Release();
  EXPECT_TRUE(texture->IsDestroyed()) << "its last view let go: the cache freed it";
  EXPECT_EQ(cache_->HeldCount(), 0u);
}

// A release while the picture downloads, or while her doll is built, frees everything: the picture's
// registration, the layers, the shared gate and the loading effect; a late answer changes nothing.
TEST_F(PedestalTest, AReleaseWhileLoadingFreesEverything) {
  struct Case {
    const char* name;
    bool pictureIn;
  };
  const Case cases[] = {{"while the picture downloads", false}, {"while her doll is built", true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ContestContestantData> list = Contestants(1);
    // Each case adds its own query, ?0 and then ?1, so the second starts a new download and the
    // counts do not mix.
    list[0].pictureUrl += "?" + std::to_string(n++);
    Stand stand = MakeStand("Pedestal");
    stand.pedestal->Init(&list[0]);
    std::shared_ptr<engine::Texture> texture;
    if (c.pictureIn) {
      texture = Answer(list[0].pictureUrl, "lia");
      ASSERT_EQ(stand.doll->builds, 1);
      // A build in progress holds the shared gate, so the check after the release proves that it
      // was given back.
      ASSERT_FALSE(GateFree());
    }
    // Layers may have been released while the pedestal was set up, so the later check looks for a
    // rise and not for a fixed number.
    const int releasedBefore = stand.doll->releases;
    stand.pedestal->Release();
    EXPECT_FALSE(stand.widget->Spinning()) << "the loading effect stops";
    EXPECT_GT(stand.doll->releases, releasedBefore);
    EXPECT_FALSE(stand.doll->pending.has_value()) << "the doll's build is cancelled";
    // In the first case the answer comes only after the release, with no view left to take it; its
    // texture must still be destroyed and no doll built.
    if (!c.pictureIn) texture = Answer(list[0].pictureUrl, "lia");
    Frames(3);
    EXPECT_TRUE(GateFree());
    EXPECT_EQ(cache_->HeldCount(), 0u);
    EXPECT_TRUE(texture->IsDestroyed());
    EXPECT_FALSE(stand.PictureShown());
    EXPECT_FALSE(stand.widget->Spinning());
    EXPECT_EQ(stand.widget->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
    EXPECT_EQ(stand.doll->builds, c.pictureIn ? 1 : 0) << "a late picture builds nothing";
  }
}

// A second participant releases the first one's doll and picture; a first picture that answers late
// lands nowhere; the same participant again keeps what is shown.
TEST_F(PedestalTest, ASecondInitReleasesTheFirstAndTheSameOneKeepsHerDoll) {
  std::vector<ContestContestantData> list = Contestants(3);
  Stand stand = MakeStand("Pedestal");
  stand.pedestal->Init(&list[0]);
  std::shared_ptr<engine::Texture> first = Answer(list[0].pictureUrl, "lia");
  stand.BuildEveryLayer();
  ASSERT_TRUE(Until([&] { return !stand.widget->Spinning(); }));
  ASSERT_EQ(stand.widget->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine);

  // The score changes on the same participant, so the next Init must refresh the likes to 40
  // without a new download or a new doll.
  list[0].score = 40;
  const int releases = stand.doll->releases;
  stand.pedestal->Init(&list[0]);
  EXPECT_EQ(stand.widget->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine);
  EXPECT_EQ(stand.doll->releases, releases) << "the same participant keeps her doll";
  EXPECT_EQ(Asked(list[0].pictureUrl), 1);
  EXPECT_EQ(stand.pedestal->DetailData()->Likes, "40");

  // The second download stays unanswered, which leaves the stand loading: the old doll is gone,
  // nothing has replaced it and the circle turns.
  stand.pedestal->Init(&list[1]);
  EXPECT_GT(stand.doll->releases, releases) << "the first doll is let go";
  EXPECT_EQ(stand.widget->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  EXPECT_TRUE(stand.widget->Spinning());
  EXPECT_TRUE(first->IsDestroyed()) << "and her picture given back";
  // The third participant comes before the second's picture: the second's answer is dropped.
  stand.pedestal->Init(&list[2]);
  std::shared_ptr<engine::Texture> second = Answer(list[1].pictureUrl, "mila");
  // The one build counted so far is the first doll's; the third participant's answer below makes
  // it two.
  EXPECT_EQ(stand.doll->builds, 1) << "nothing is built for the second";
  EXPECT_TRUE(stand.widget->Spinning());
  EXPECT_TRUE(second->IsDestroyed());
  std::shared_ptr<engine::Texture> third = Answer(list[2].pictureUrl, "nora");
  ASSERT_EQ(stand.doll->builds, 2);
  EXPECT_EQ(stand.doll->lastDoll->DollName(), "nora");
  stand.BuildEveryLayer();
  ASSERT_TRUE(Until([&] { return !stand.widget->Spinning(); }));
  EXPECT_EQ(stand.pedestal->ParticipantId(), list[2].participantId);
  EXPECT_EQ(stand.pedestal->DetailData()->DollPreviewData->Texture, third);
  // Of the three pictures only the third is still held, since the first was given back and the
  // second was dropped on arrival.
  EXPECT_EQ(cache_->HeldCount(), 1u);
}

// More pedestals than contestants: the leaderboard empties the last ones, which let go of the doll they
// showed and open nothing when tapped; when she is back she is loaded again.
TEST_F(PedestalTest, AnEmptiedPedestalLetsHerGoAndLoadsHerAgainWhenSheIsBack) {
  std::vector<ContestContestantData> list = Contestants(2);
  engine::GameObject& boardObject = Ui("Leaderboard");
  auto& board = boardObject.AddComponent<Leaderboard>();
  Stand one = MakeStand("Pedestal1");
  Stand two = MakeStand("Pedestal2");
  board.pedestals = {one.pedestal, two.pedestal};
  engine::GameObject& viewerObject = Ui("Viewer");
  viewerObject.SetActive(false);
  auto& viewer = viewerObject.AddComponent<DollDetailViewer>();
  // The emptied pedestal has a viewer set, so when its tap opens nothing, that is because it has
  // no participant.
  two.pedestal->dollDetailViewer = &viewer;

  ContestManager& contest = MakeManager(false);
  contest.ContestData().contestants = list;
  board.Init(&contest);
  board.Show();
  // Answers without a record show the picture at once, so no layer has to be completed in this
  // test.
  Answer(list[0].pictureUrl, nullptr);
  Answer(list[1].pictureUrl, nullptr);
  ASSERT_TRUE(Until([&] { return two.PictureShown() && !two.widget->Spinning(); }));

  // One contestant for two pedestals: Show must empty the second and leave the first as it is.
  contest.ContestData().contestants = {list[0]};
  board.Show();
  EXPECT_EQ(two.pedestal->DetailData(), nullptr);
  EXPECT_FALSE(two.PictureShown());
  EXPECT_FALSE(two.widget->Spinning());
  EXPECT_EQ(cache_->HeldCount(), 1u) << "the second picture is given back";
  engine::PointerEventData tap;
  two.pedestal->OnPointerClick(tap);
  EXPECT_FALSE(viewerObject.activeSelf()) << "an empty pedestal opens nobody";

  contest.ContestData().contestants = list;
  board.Show();
  // Her picture was given back when the pedestal was emptied, so it takes a second download. The
  // first pedestal never let go of its own, so only this address needs answering again.
  EXPECT_EQ(Asked(list[1].pictureUrl), 2) << "she is loaded again";
  Answer(list[1].pictureUrl, nullptr);
  ASSERT_TRUE(Until([&] { return two.PictureShown() && !two.widget->Spinning(); }));
  EXPECT_EQ(one.pedestal->ParticipantId(), list[0].participantId);
  EXPECT_EQ(two.pedestal->ParticipantId(), list[1].participantId);
}

}  // namespace
}  // namespace game::testing
