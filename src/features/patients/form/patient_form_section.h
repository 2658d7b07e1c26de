#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

class PatientFieldPair;

// One titled section of the patient form. Rows are shown under the title with a small gap; a section
// whose rows are all hidden hides itself with its title.
class PatientFormSection : public QWidget
{
    Q_OBJECT

public:
    PatientFormSection(const QString& title, QWidget* parent);

    QString title() const;
    void setWide(bool wide);
    bool isWide() const { return m_wide; }
    // Recomputes which pairs and which whole section are shown after fields were shown or hidden.
    void updateShown();

Q_SIGNALS:
    void wideChanged(bool wide);

protected:
    void addRow(QWidget* row);
    // Deletes every row (a section that rebuilds its fields).
    void clearRows();
    // Where the next pair's fields are made: addPair() then takes them in that pair, without moving them.
    QWidget* pairParent();
    PatientFieldPair* addPair(QWidget* first, QWidget* second, Qt::Alignment alignment = Qt::AlignTop);

private:
    QLabel* m_title;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowWidgets;
    QList<PatientFieldPair*> m_pairs;
    PatientFieldPair* m_nextPair = nullptr;
    bool m_wide = false;
};

} // namespace oravela
