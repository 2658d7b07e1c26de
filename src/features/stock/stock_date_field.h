#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppIconButton;

// The small date input of the stock screens: typed as dd/mm/aaaa (dd/mm/aa means 20aa) or picked in a
// calendar limited to `first`…`last`. It tells its host every new date, or none when the text is emptied;
// a text that is no date stays as typed, marked in error, and the host keeps its date.
class StockDateField : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(std::optional<QDate>)>;

    StockDateField(const QString& label, std::optional<QDate> value, QDate first, QDate last, Changed onChange,
        QWidget* parent = nullptr);

    // The host's date: the text follows only when the date differs from the one held.
    void setValue(std::optional<QDate> value);
    QLineEdit* edit() const { return m_edit; }
    AppFieldFrame* frame() const { return m_frame; }
    bool hasError() const;
    void pick();
    // The calendar's title, where the field's label alone does not say what the date is for.
    void setPickerTitle(const QString& title) { m_pickerTitle = title; }
    // The day the calendar opens on while the field holds none (today unless told).
    void setPickerStart(QDate day) { m_pickerStart = day; }

private:
    void typed(const QString& text);
    void finished();
    void showError(bool error);

    std::optional<QDate> m_value;
    QDate m_first;
    QDate m_last;
    Changed m_onChange;
    QLineEdit* m_edit = nullptr;
    QString m_pickerTitle;
    QDate m_pickerStart;
    AppFieldFrame* m_frame = nullptr;
};

} // namespace oravela
