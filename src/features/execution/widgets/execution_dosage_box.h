#pragma once

#include <QWidget>

class QLabel;

namespace oravela {

// The dose of an earlier execution in a tinted full-width box with a medication mark: the most recent dose
// in bold on a stronger tint, any other in medium weight on a lighter one.
class ExecutionDosageBox final : public QWidget
{
    Q_OBJECT

public:
    ExecutionDosageBox(const QString& dosage, bool latest, QWidget* parent);

    QString text() const;
    bool isLatest() const { return m_latest; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_latest;
    QLabel* m_text;
};

} // namespace oravela
