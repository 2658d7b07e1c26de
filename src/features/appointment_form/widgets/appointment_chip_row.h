#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

class QAbstractButton;

namespace oravela {

class FlowLayout;

// A caption and a row of checkable chips, one per value; the owner decides what a click checks.
class AppointmentChipRow : public QWidget
{
    Q_OBJECT

public:
    using Chip = std::pair<QString, QString>; // value, label

    AppointmentChipRow(const QString& caption, QWidget* parent = nullptr);

    void setChips(const QList<Chip>& chips);
    void setChecked(const QStringList& values);
    QAbstractButton* chip(const QString& label) const;
    QStringList labels() const;

Q_SIGNALS:
    // The chip was clicked; `checked` is what the click asked for.
    void chipClicked(const QString& value, bool checked);

private:
    struct Shown
    {
        QString value;
        QString label;
        QAbstractButton* button = nullptr;
    };

    FlowLayout* m_layout = nullptr;
    QList<Shown> m_chips;
};

} // namespace oravela
