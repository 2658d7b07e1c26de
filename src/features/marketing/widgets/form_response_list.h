#pragma once

#include "core/json/json_read.h"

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

Q_SIGNALS:
    void linkClicked(const QModelIndex& index);

private:
    int rowWidth() const;
    QRect linkRectIn(const QRect& row, const QJsonObject& response) const;

    QListView* m_view;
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
    JsonRecordModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    QRect linkRect(int row) const;

Q_SIGNALS:
    void linkRequested(const QJsonObject& response);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    JsonRecordModel* m_model;
    QListView* m_view;
    FormResponseDelegate* m_delegate;
};

// The texts of an answer's row.
QString formResponseName(const QJsonObject& response);
QString formResponseLinkLabel(const QJsonObject& response);
QStringList formResponseLines(const QJsonObject& response);

} // namespace oravela
