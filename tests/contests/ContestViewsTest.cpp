#include <cmath>

#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestPanels.h"
#include "contests/weekly/DollDetailViewer.h"
#include "contests/weekly/Leaderboard.h"
#include "contests/weekly/TimePanel.h"
#include "engine/async/FrameWait.h"
#include "engine/ui/RectTransform.h"
#include "tests/contests/ContestFixture.h"

namespace game::testing {
namespace {

TEST(TimePanelText, DaysHoursAndMinutesWithoutSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{90061, "1d 1h 1 min "}, {3600, "1h "}, {59, ""}, {0, ""}, {-5, ""},
                        {7260, "2h 1 min "}};
  for (const Case& c : cases) EXPECT_EQ(TimePanel::Format(c.seconds, "d", "h", "min"), c.text) << c.seconds;
}

class Tab final : public engine::ComponentT<Tab, Panel> {
 public:
  int shown = 0;
  void Show() override {
    ++shown;
    Panel::Show();
  }
};

class ContestViewsTest : public ContestTest {
 protected:
  engine::GameObject& Ui(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& go =
        engine.scene().CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
    go.AddComponent<engine::RectTransform>();
    return go;
  }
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
  class PopUpTextLike final : public engine::ComponentT<PopUpTextLike, TMPProWithFont> {
   public:
    void SetText(const std::string& t) override { text = t; }
    std::string text;
  };
  static std::vector<ContestContestantData> Contestants(int n) {
    std::vector<ContestContestantData> list(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      list[static_cast<std::size_t>(i)].participantId = 100 + i;
      list[static_cast<std::size_t>(i)].score = n - i;
      list[static_cast<std::size_t>(i)].pictureUrl = "http://pics.test/" + std::to_string(i) + ".png";
    }
    ContestManager::RankByScore(list);
    return list;
  }
  std::vector<int> Shown(const ContestansListView& list) {
    std::vector<int> ids;
    for (const auto& row : list.Rows()) ids.push_back(row.Get()->ParticipantId());
    return ids;
  }
};

TEST_F(ContestViewsTest, TheTableShowsTheTopAndThePlayersOwnPlaceByMode) {
  ContestansListView& top = Table(ContestansListMode::TopNAndMy);
  top.Setup(106, Contestants(20));
  EXPECT_EQ(Shown(top), (std::vector<int>{100, 101, 102, 106}));
  top.Setup(101, Contestants(20));
  EXPECT_EQ(Shown(top), (std::vector<int>{100, 101, 102}));
  ContestansListView& mine = Table(ContestansListMode::OnlyMy);
  mine.Setup(-1, Contestants(5));
  EXPECT_TRUE(mine.Rows().empty());
}

TEST_F(ContestViewsTest, RowsReadByPlaceWhateverTheReplyOrderAndShowThePlaceAsTextPastTheSprites) {
  ContestansListView& all = Table(ContestansListMode::All);
  for (int i = 0; i < 3; ++i)
    all.placementsSprites.push_back(engine::Sprite::Create(engine::Texture::Create(2, 2)));
  std::vector<ContestContestantData> list = Contestants(4);
  std::reverse(list.begin(), list.end());
  all.Setup(-1, list);
  EXPECT_EQ(Shown(all), (std::vector<int>{100, 101, 102, 103}));
  auto* fourth = all.Rows()[3].Get();
  EXPECT_TRUE(fourth->placementText.Get()->gameObject().activeSelf());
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
  EXPECT_EQ(vote.shown, 1);
  EXPECT_FALSE(board.gameObject().activeSelf());
  controller.SwitchPanel(ContestPanel::Vote, true);
  EXPECT_EQ(vote.shown, 2);
  controller.SwitchPanel(ContestPanel::ChooseDoll, true);
  EXPECT_FALSE(vote.gameObject().activeSelf());
  EXPECT_EQ(controller.ActivePanel(), nullptr);

  auto& tabs = engine.scene().CreateGameObject("Tabs").AddComponent<UpPanelController>();
  int boardClicks = 0;
  tabs._onLeaderBoardButton = [&] { ++boardClicks; };
  tabs.SetGroup(ContestPanelGroup::FashionWeekend, true);
  tabs.SetGroup(ContestPanelGroup::Leaderboard, false);
  EXPECT_EQ(boardClicks, 0);
  tabs.SetGroup(ContestPanelGroup::FashionWeekend, false);
  tabs.SetGroup(ContestPanelGroup::Leaderboard, true);
  EXPECT_EQ(boardClicks, 1);
}

TEST_F(ContestViewsTest, TheClockTurnsAboutZByItsSpeedEveryFrameOnceItHasAPictureAndStopsWhenDisabled) {
  engine::GameObject& panelObject = Ui("Time");
  panelObject.SetActive(false);
  auto& time = panelObject.AddComponent<TimePanelWithRotatingClock>();
  time.rotationSpeed = 10;
  panelObject.SetActive(true);
  EXPECT_TRUE(time.Rotating());
  Frames(5);  // no picture yet: the turn waits
  engine::GameObject& clock = Ui("Clock", &panelObject);
  clock.transform().SetLocalEulerAngles({20, 0, 355});
  time.spriteRenderer = &clock;
  Frames(3);
  const float z = clock.transform().localEulerAngles().z;
  EXPECT_NEAR(std::fmod(z, 360.0f), 25.0f, 0.01f) << "355 and three turns of 10, past 360";
  EXPECT_NEAR(clock.transform().localEulerAngles().x, 0.0f, 0.01f) << "the tilt is dropped";
  panelObject.SetActive(false);
  EXPECT_FALSE(time.Rotating());
  Frames(3);
  EXPECT_NEAR(clock.transform().localEulerAngles().z, z, 0.01f);
}

// A tap on a row or a pedestal opens her doll in detail once her picture is in; the table's release
// closes the viewer before the picture it shows is let go.
TEST_F(ContestViewsTest, ATapOpensTheDollInDetailOnceHerPictureIsInAndTheTablesReleaseClosesIt) {
  engine::GameObject& cacheObject = engine.scene().CreateGameObject("ContestImages");
  cacheObject.SetActive(false);
  auto& cache = cacheObject.AddComponent<ContestImageController>();
  cache.loader = [](std::string) -> engine::Task<Data::DollPreviewWithTextData> {
    co_await engine::DelayFrame(2);
    Data::DollPreviewWithTextData record;
    record.Texture = engine::Texture::Create(8, 8, {9, 9, 9, 255});
    record.IsTextureNeedDestroy = true;
    co_return record;
  };
  cacheObject.SetActive(true);

  engine::GameObject& viewerObject = Ui("DollDetailViewer");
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
  table.dollDetailViewer = &viewer;
  std::vector<ContestContestantData> list = Contestants(3);
  list[0].dollstars = 12;
  list[1].dollstars = 0;
  table.Setup(-1, list);
  ASSERT_EQ(table.Rows().size(), 3u);
  engine::PointerEventData tap;
  ContestantInTable& first = *table.Rows()[0].Get();
  ContestantInTable& second = *table.Rows()[1].Get();
  first.OnPointerClick(tap);
  EXPECT_FALSE(viewerObject.activeSelf()) << "no picture yet: the tap does nothing";

  ASSERT_TRUE(Until([&] { return second.DetailData() && second.DetailData()->DollPreviewData.has_value(); }));
  first.OnPointerClick(tap);
  ASSERT_TRUE(viewerObject.activeSelf());
  EXPECT_EQ(likes.text, "3");
  EXPECT_EQ(points.text, "12");
  EXPECT_TRUE(pointsGroup.activeSelf());
  EXPECT_FALSE(offer.activeSelf()) << "the viewer never shows an offer";
  ASSERT_TRUE(Until([&] { return widget.imageDollPreview.Get()->sprite != nullptr; }));
  EXPECT_EQ(widget.imageDollPreview.Get()->sprite->GetTexture(),
            first.DetailData()->DollPreviewData->Texture);

  second.OnPointerClick(tap);
  EXPECT_EQ(likes.text, "2");
  EXPECT_FALSE(pointsGroup.activeSelf()) << "no star points, no points line";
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
  pedestal.Init(&list[2]);
  ASSERT_TRUE(Until([&] { return pedestal.DetailData()->DollPreviewData.has_value(); }));
  pedestal.OnPointerClick(tap);
  EXPECT_FALSE(viewerObject.activeSelf());
}

}  // namespace
}  // namespace game::testing
