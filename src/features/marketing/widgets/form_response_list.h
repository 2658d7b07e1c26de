#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QStyledItemDelegate>
#include <QWidget>

class QListView;

namespace oravela {

class JsonRecordModel;

// Paints one answer of a form: the respondent, the e-mail given, the patient's-record button and one line
// per question answered (wrapped), everything as plain text.
class FormResponseDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FormResponseDelegate(QListView* view);

    // The record button of the row at `index` (viewport coordinates).
    QRect linkRect(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    // Measures the answers again: all of them, or the one with this id.
    void forgetHeights(const QString& responseId = {});

Q_SIGNALS:
    void linkClicked(const QModelIndex& index);

private:
    int rowWidth() const;
    QRect linkRectIn(const QRect& row, const QJsonObject& response) const;
    int measuredHeight(const QJsonObject& response) const;

    QListView* m_view;
    // Heights by answer id at `m_heightsWidth`: the list lays out again each time more answers are shown.
    mutable QHash<QString, int> m_heights;
    mutable int m_heightsWidth = -1;
};

// The answers a form received, in the service's order, as one list view (no widget per answer).
class FormResponseList : public QWidget
{
    Q_OBJECT

public:
    explicit FormResponseList(QWidget* parent = nullptr);

    void setResponses(JsonList responses);
    // Puts the patient the service returned (or none) on the answer with this id.
    void setPatient(const QString& responseId, const std::optional<QJsonObject>& patient);
    // The model holds the answers shown so far; the list holds them all.
    JsonRecordModel* model() const { return m_model; }
    qsizetype responseCount() const { return m_responses.size(); }
    QListView* view() const { return m_view; }
    QRect linkRect(int row) const;

Q_SIGNALS:
    void linkRequested(const QJsonObject& response);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMoreNearEnd();

    JsonRecordModel* m_model;
    QListView* m_view;
    FormResponseDelegate* m_delegate;
    // The answers given, of which the first `m_shown` are in the model: the rest follow as the reader nears
    // the end, since a list lays out (and measures) every row it holds before it paints one.
    JsonList m_responses;
    qsizetype m_shown = 0;
};

// The texts of an answer's row.
QString formResponseName(const QJsonObject& response);
QString formResponseLinkLabel(const QJsonObject& response);
QStringList formResponseLines(const QJsonObject& response);

} // namespace oravela
