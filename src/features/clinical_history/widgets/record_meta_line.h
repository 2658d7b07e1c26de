#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

namespace oravela {

// One labelled fact of an entry: a muted 18 px icon, then "Label: " in semi-bold followed by the value, which
// wraps.
class RecordMetaLine : public QWidget
{
    Q_OBJECT

public:
    RecordMetaLine(const QString& iconName, const QString& label, const QString& value, QWidget* parent = nullptr);

    QString iconName() const { return m_iconName; }
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QLabel* iconLabel() const { return m_icon; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintIcon();

    QString m_iconName;
    QString m_label;
    QString m_value;
    QLabel* m_icon;
};

// The line under an entry's title: its type, then when it was written (the clinic's time) and "Por " its author,
// in the small muted style.
QLabel* makeRecordMetaText(const QJsonObject& record, QWidget* parent);

} // namespace oravela
