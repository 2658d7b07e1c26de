#pragma once

#include "core/json/json_read.h"
#include "features/marketing/widgets/marketing_card_delegate.h"

#include <QWidget>

#include <functional>

class QListView;

namespace oravela {

class JsonRecordModel;
class PageScaffold;

// The cards of a marketing list page (forms, landing pages) over one model, painted rather than made of
// widgets. Mouse and keyboard alike: Enter opens the card, Space flips its switch, the menu key (or a right
// click) opens its menu.
class MarketingRecordCards : public QWidget
{
    Q_OBJECT

public:
    using Part = MarketingCardDelegate::Part;

    explicit MarketingRecordCards(MarketingCardContent content, QWidget* parent = nullptr);
    ~MarketingRecordCards() override;

    void setRecords(JsonList records);
    // Draws again after a change the content functions read (a switch in flight, the window class).
    void refresh();
    void setActivatable(bool activatable);

    JsonRecordModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    // Where a part of the card in `row` is drawn (viewport coordinates); empty when it is not.
    QRect partRect(int row, Part part) const;

Q_SIGNALS:
    void activated(const QJsonObject& record);
    void toggleRequested(const QJsonObject& record);
    void openRequested(const QJsonObject& record);
    // The menu of the card, to pop at `globalPosition`.
    void menuRequested(const QJsonObject& record, QPoint globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestMenu(const QModelIndex& index);
    bool anyBusy() const;

    MarketingCardContent m_content;
    JsonRecordModel* m_model;
    QListView* m_view;
    MarketingCardDelegate* m_delegate;
};

// Puts the cards in a page's scaffold as a marketing list shows them: the list skeleton while loading, the
// cards scrolling themselves, and pull-to-refresh and the error's retry running `load`.
void placeMarketingCards(PageScaffold* scaffold, MarketingRecordCards* cards, std::function<void()> load);

} // namespace oravela
