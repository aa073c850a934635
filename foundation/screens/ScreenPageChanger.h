#pragma once
// A screen's page index and page count, and the six events its controller hears: entered, left,
// closed, and moved to a page.

#include <functional>
#include <map>

#include "foundation/screens/ScreenTypes.h"

namespace game {

class GameScreen;

/// A list of handlers that can be added and removed by the id Add returns.
template <class... Args>
class GameEvent {
 public:
  int Add(std::function<void(Args...)> handler) {
    handlers_[nextId_] = std::move(handler);
    return nextId_++;
  }
  void Remove(int id) { handlers_.erase(id); }
  void Invoke(Args... args) {
    // A copy: a handler may remove itself or others.
    auto handlers = handlers_;
    for (auto& [id, handler] : handlers) handler(args...);
  }
  size_t Count() const { return handlers_.size(); }

 private:
  std::map<int, std::function<void(Args...)>> handlers_;
  int nextId_ = 1;
};

class IScreenPageChanger {
 public:
  virtual ~IScreenPageChanger() = default;
  virtual ScreenNames ScreenName() const = 0;
  virtual UpButtonsAllow DefaultButtonsAllow() const = 0;
  virtual int CurrentIndex() const = 0;
  virtual int PageCount() const = 0;
  virtual void SetPageCount(int count) = 0;
  virtual GameEvent<>& ScreenEntered() = 0;
  virtual GameEvent<>& ScreenLeft() = 0;
  virtual GameEvent<>& ScreenClosed() = 0;
  virtual GameEvent<int>& PageRequested() = 0;
  virtual GameEvent<int>& NextPageRequested() = 0;
  virtual GameEvent<int>& PreviousPageRequested() = 0;
  virtual void EnableScreen() = 0;
  virtual void DisableScreen() = 0;
  virtual void SetPage(int pageIndex) = 0;
  /// Moves on a page; true (nothing changed) when the screen has no page after this one.
  virtual void SetNextPage(bool& isNeedSwitchScreen) = 0;
  /// Moves back a page; true (nothing changed) when this is the first page.
  virtual void SetPreviousPage(bool& isNeedSwitchScreen) = 0;
  virtual void ResetScreen() = 0;
};

class ScreenPageChanger : public IScreenPageChanger {
 public:
  /// Starts on page 0 of 1 and tells the screen sequence about itself.
  explicit ScreenPageChanger(GameScreen& screenSettings);

  ScreenNames ScreenName() const override;
  UpButtonsAllow DefaultButtonsAllow() const override;
  int CurrentIndex() const override { return currentPageIndex; }
  int PageCount() const override { return pageCount_; }
  void SetPageCount(int count) override { pageCount_ = count; }
  GameEvent<>& ScreenEntered() override { return screenEntered_; }
  GameEvent<>& ScreenLeft() override { return screenLeft_; }
  GameEvent<>& ScreenClosed() override { return screenClosed_; }
  GameEvent<int>& PageRequested() override { return pageRequested_; }
  GameEvent<int>& NextPageRequested() override { return nextPageRequested_; }
  GameEvent<int>& PreviousPageRequested() override { return previousPageRequested_; }
  void EnableScreen() override { screenEntered_.Invoke(); }
  void DisableScreen() override { screenLeft_.Invoke(); }
  void SetPage(int pageIndex) override;
  void SetNextPage(bool& isNeedSwitchScreen) override;
  void SetPreviousPage(bool& isNeedSwitchScreen) override;
  void ResetScreen() override;

 protected:
  int currentPageIndex = 0;
  GameScreen& screenSettings;

 private:
  int pageCount_ = 1;
  GameEvent<> screenEntered_, screenLeft_, screenClosed_;
  GameEvent<int> pageRequested_, nextPageRequested_, previousPageRequested_;
};

}  // namespace game
