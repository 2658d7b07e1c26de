#pragma once

#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;

namespace oravela {

class AppFieldFrame;

// A time typed as HH:mm through a "00:00" mask, with a clock button ("Selecionar horário") that opens
// the time picker. Validated as the user types: "Informe o horário." when required and empty,
// "Horário inválido (use HH:MM)." for a time that does not exist.
class AppTimeField : public QWidget
{
    Q_OBJECT

public:
    explicit AppTimeField(const QString& label, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    AppFieldFrame* frame() const { return m_frame; }
    QAction* clockAction() const { return m_clock; }
    QString text() const;
    void setText(const QString& text);
    void setHint(const QString& hint);
    void setHelperText(const QString& text, int maxLines = 0);
    void setRequired(bool required);
    // The time the picker always opens on, asked at each opening, whatever the field holds.
    void setOpeningTime(std::function<QTime()> time);
    // A time only picked, never typed: the input is read-only and a click, Enter or Space opens the picker.
    void setPickOnly(bool pickOnly);
    bool validate();

    // The message for a time text, or nullopt.
    static std::optional<QString> validationMessage(const QString& text, bool required);

Q_SIGNALS:
    // The text after each edit by the user, or after a time was picked.
    void textEdited(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick();

    QLineEdit* m_edit;
    QAction* m_clock;
    AppFieldFrame* m_frame;
    bool m_required = false;
    bool m_pickOnly = false;
    std::function<QTime()> m_openingTime;
};

} // namespace oravela
