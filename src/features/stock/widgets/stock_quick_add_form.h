#pragma once

#include "core/api/retried_write.h"

#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;

struct StockQuickAddField
{
    QString label;
    QString hint;
    // Shown under the field when it is blank.
    QString blankError;
    bool submitsOnEnter = true;
    // Its part of the row's width, beside the other fields'.
    int share = 3;
};

// The quick-add card of a settings tab: its fields, "Adicionar" (and Enter) checks them, asks for the unit
// in the all-units scope and sends the trimmed texts. While sending the button and fields are locked, so
// a second click creates nothing twice; the fields empty only once the service created the record. After a
// lost answer the same texts sent again go under the first keys, so the service stores the record once.
class StockQuickAddForm : public QWidget
{
    Q_OBJECT

public:
    using Send = std::function<QCoro::Task<>(QStringList texts)>;

    StockQuickAddForm(QList<StockQuickAddField> fields, QString unitAction, QString failurePrefix, Send send,
        QWidget* parent = nullptr);

    QLineEdit* edit(int index) const { return m_edits.value(index); }
    QPushButton* addButton() const { return m_add; }
    // Puts `part` (the colour of a new stock) after the fields, before "Adicionar", in the row and in the
    // Tab order alike.
    void addBesideFields(QWidget* part, const QString& label);
    // Below `width` the fields stand one above another, the button under them at the left.
    void setStackBelowWidth(int width);
    bool isSending() const { return m_sending; }
    void submit();

Q_SIGNALS:
    void added();
    // A create whose answer was lost: the record may be stored, and the fields keep their texts.
    void unconfirmed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setSending(bool sending);

    QList<QLineEdit*> m_edits;
    QList<AppFieldFrame*> m_frames;
    QString m_unitAction;
    QString m_failurePrefix;
    Send m_send;
    QBoxLayout* m_row = nullptr;
    int m_stackBelow = 0;
    QPushButton* m_add = nullptr;
    bool m_sending = false;
    RetriedWrite<QStringList> m_creates;
};

} // namespace oravela
