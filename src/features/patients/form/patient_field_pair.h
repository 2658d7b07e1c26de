#pragma once

#include <QWidget>

class QBoxLayout;

namespace oravela {

// Two fields side by side on a wide form, one under the other on a narrow one. A hidden member leaves
// the other at full width; with both hidden the pair hides itself.
class PatientFieldPair : public QWidget
{
    Q_OBJECT

public:
    PatientFieldPair(QWidget* first, QWidget* second, QWidget* parent, Qt::Alignment alignment = Qt::AlignTop);
    // Without its members yet: fields made in the pair are not moved in by setMembers(), so not styled again.
    explicit PatientFieldPair(QWidget* parent);
    void setMembers(QWidget* first, QWidget* second, Qt::Alignment alignment = Qt::AlignTop);

    void setWide(bool wide);
    // How the two share a wide row (1 and 1 unless set).
    void setStretch(int first, int second);
    // Shows the pair only while one of its members is shown.
    void updateShown();

private:
    QBoxLayout* m_layout;
    QWidget* m_first = nullptr;
    QWidget* m_second = nullptr;
    Qt::Alignment m_alignment = Qt::AlignTop;
};

} // namespace oravela
