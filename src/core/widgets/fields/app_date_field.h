#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;

namespace oravela {

class AppFieldBox;
class AppFieldFrame;

// A date shown as dd/MM/yyyy that opens the calendar picker (from 01/01/2020 to 01/01/2100 unless told).
// With a date, enabled and clearable, its end holds a clear button ("Remover " and the label, in lower case, unless
// told).
class AppDateField : public QWidget
{
    Q_OBJECT
    // The value a dialog compares to tell what the user changed.
    Q_PROPERTY(QDate value READ value USER true)

public:
    explicit AppDateField(const QString& label, QWidget* parent = nullptr);

    // An invalid date means none.
    void setValue(QDate value);
    // A stored text the field cannot read as a date (an old "fim de janeiro"): shown as it is while no date is
    // set, never as an empty field; the form keeps the stored value unless the user picks a date.
    void setUnreadText(const QString& text);
    QDate value() const { return m_value; }
    void setHint(const QString& hint);
    void setLimits(QDate firstDate, QDate lastDate);
    // The day the picker opens on while no date is set (the clinic's today unless told).
    void setInitialDate(QDate day);
    // The day the picker always opens on, asked at each opening, whatever the field holds.
    void setOpeningDay(std::function<QDate()> day);
    void setClearTip(const QString& tip);
    // A required date (on by default): without clearing the end always shows the calendar, as a plain picker.
    void setClearable(bool clearable);
    // The calendar mark stays beside the clear button while a day is chosen (else the button takes its place).
    void setCalendarKeptBesideClear(bool kept);
    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }

    AppFieldBox* box() const { return m_box; }
    AppFieldFrame* frame() const { return m_frame; }
    // Opens the picker, as a click does (nothing when disabled).
    void open();

Q_SIGNALS:
    // The user chose a date, or cleared it (an invalid date).
    void valueChanged(QDate value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    QLabel* calendarMark();
    void choose(QDate value);

    QString m_label;
    QDate m_value;
    QString m_unread;
    QString m_clearTip;
    bool m_clearable = true;
    bool m_calendarBesideClear = false;
    QDate m_first;
    QDate m_last;
    QDate m_initial;
    std::function<QDate()> m_openingDay;
    AppFieldBox* m_box;
    AppFieldFrame* m_frame;
};

} // namespace oravela
