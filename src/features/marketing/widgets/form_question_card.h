#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppIconButton;
class AppSelectField;
class AppSwitch;

// Edits one question of the form builder: its text, type, "Obrigatória", the options of a choice, the two
// ends of a scale, the example text and the explanation, with the actions to move, duplicate and delete
// it. It reads the question once, through the form's one reader of absent keys, and after every change
// reports the whole new question map; the builder owns the list and carries out the actions.
class FormQuestionCard : public QFrame
{
    Q_OBJECT

public:
    // Narrower than this, the footer keeps "Duplicar" and puts the other actions in a menu.
    static constexpr int compactBelow = 420;

    explicit FormQuestionCard(const QJsonObject& question, QWidget* parent = nullptr);
    ~FormQuestionCard() override;

    // The card's place in the list: its number and which moves it offers.
    void setPlace(int index, int count);
    void focusQuestionText();
    // The question as the card holds it now, `position` its place.
    QJsonObject toMap() const;

    QLineEdit* questionText() const { return m_label; }
    AppSelectField* typeField() const { return m_type; }
    AppSwitch* requiredSwitch() const { return m_required; }
    QLineEdit* minimumInput() const { return m_min; }
    QLineEdit* maximumInput() const { return m_max; }
    QList<QLineEdit*> optionInputs() const;

Q_SIGNALS:
    void changed(const QJsonObject& question);
    void duplicateRequested();
    void removeRequested();
    void moveUpRequested();
    void moveDownRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyBorder();
    void buildHeading(const QString& label);
    void buildTypeRow(bool required);
    void buildOptions(const QStringList& options);
    void buildScale(int min, int max);
    void buildExtras(const QString& placeholder, const QString& description);
    void buildFooter();
    QWidget* buildWideFooter();
    QWidget* buildCompactFooter();
    void addOption(const QString& text);
    void removeOption(QWidget* row);
    void emitChange();
    void showType();
    void showExtras();
    void showOptionsWarning();
    void openMoreMenu();

    QString m_typeKey;
    bool m_extrasShown = false;
    int m_index = 0;
    int m_count = 1;
    QLabel* m_number = nullptr;
    QLineEdit* m_label = nullptr;
    AppFieldFrame* m_labelFrame = nullptr;
    AppSelectField* m_type = nullptr;
    QWidget* m_requiredBox = nullptr;
    AppSwitch* m_required = nullptr;
    QWidget* m_optionsBox = nullptr;
    QVBoxLayout* m_optionRows = nullptr;
    QLabel* m_optionsWarning = nullptr;
    QList<QPointer<QLineEdit>> m_options;
    QWidget* m_scaleBox = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QWidget* m_extrasBox = nullptr;
    AppFieldFrame* m_placeholderFrame = nullptr;
    QLineEdit* m_placeholder = nullptr;
    AppFieldFrame* m_descriptionFrame = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QWidget* m_wideFooter = nullptr;
    QWidget* m_compactFooter = nullptr;
    QList<QPushButton*> m_extrasToggles;
    AppIconButton* m_up = nullptr;
    AppIconButton* m_down = nullptr;
    AppIconButton* m_more = nullptr;
};

} // namespace oravela
