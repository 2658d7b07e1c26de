#pragma once

#include <QFrame>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppFieldFrame;
class AppIconButton;

// One follow-up attempt of the editor: its number, the "última" badge on the last one, the delete button
// while there are several, and its message field. The card keeps its field for as long as it lives, so
// removing another attempt leaves this one's text in place.
class FollowUpAttemptCard : public QFrame
{
    Q_OBJECT

public:
    FollowUpAttemptCard(const QString& text, bool labelledField, QWidget* parent = nullptr);

    // The attempt's number (from 1), whether it is the last one and whether it may be removed.
    void setPlace(int number, bool last, bool removable);
    QPlainTextEdit* field() const { return m_field; }
    AppFieldFrame* fieldFrame() const { return m_frame; }
    // Where an owner adds what goes under the field (menus of variables and emoji).
    QVBoxLayout* body() const { return m_body; }

Q_SIGNALS:
    void removeRequested(FollowUpAttemptCard* card);

private:
    bool m_labelledField;
    QLabel* m_title;
    AppBadge* m_last;
    AppIconButton* m_remove;
    QPlainTextEdit* m_field;
    AppFieldFrame* m_frame;
    QVBoxLayout* m_body;
};

} // namespace oravela
