#pragma once

#include "core/json/json_read.h"
#include "core/widgets/data/record_card_content.h"

#include <QWidget>

class QListView;

namespace oravela {

class JsonRecordFilterProxy;
class JsonRecordModel;
class ListContentFit;
class RecordCardDelegate;

// A list of records shown as cards (RecordCardDelegate) over the same model and filter as DataTable.
// It scrolls by itself, or, fitting its content, is as tall as its cards inside a page that scrolls.
class DataCardList : public QWidget
{
    Q_OBJECT

public:
    explicit DataCardList(RecordCardContent content, QWidget* parent = nullptr);
    ~DataCardList() override;
    Q_DISABLE_COPY_MOVE(DataCardList)

    void setRecords(JsonList records);
    // The same, with the current card kept on its record when it is still listed.
    void setRecordsKeepingCurrent(JsonList records);
    // Other texts, icons or actions for the cards; they are laid out again.
    void setContent(RecordCardContent content);
    void setShowPill(bool show);
    void setPillClickable(bool clickable);
    void setShowActions(bool show);
    // The pill and the buttons under each card's head or at its right end; the cards are laid out again.
    void setFooterLine(bool footer);
    // A read-only list: clicking a card does nothing.
    void setActivatable(bool activatable);
    void setFitsContent(bool fits);
    bool fitsContent() const;

    JsonRecordModel* model() const { return m_model; }
    JsonRecordFilterProxy* proxy() const { return m_proxy; }
    QListView* view() const { return m_view; }
    RecordCardDelegate* delegate() const { return m_delegate; }

Q_SIGNALS:
    void cardActivated(const QJsonObject& record);
    void pillClicked(const QJsonObject& record);
    void actionTriggered(const QJsonObject& record, const QString& key);
    // A click on a card's trailing field (`RecordCardContent::trailingFieldWidth`); `field` in the coordinates of
    // the view's viewport.
    void trailingClicked(const QJsonObject& record, const QRect& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectDelegate();
    bool popCurrentActions();

    JsonRecordModel* m_model;
    JsonRecordFilterProxy* m_proxy;
    QListView* m_view;
    RecordCardDelegate* m_delegate;
    ListContentFit* m_fit;
};

} // namespace oravela
