#pragma once

#include <QFrame>
#include <QList>

class QPushButton;
class QVBoxLayout;

namespace oravela {

// A box in the error colours above the record's tabs: an icon, a title, lines of text and buttons. The
// pending deletion and the number without WhatsApp share it.
class PatientRecordNotice : public QFrame
{
    Q_OBJECT

public:
    // `icon` is a name of the icon set.
    PatientRecordNotice(const QString& icon, const QString& title, const QStringList& lines, QWidget* parent = nullptr);

    // Adds a text button, or an outlined one, under the text (`below`) or at the right of the box.
    QPushButton* addButton(const QString& label, bool tonal, bool below);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_text;
    QWidget* m_trailing;
};

} // namespace oravela
