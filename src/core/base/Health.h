// The health status of the program's data: a state and a set of problem bits,
// judged while the database is loaded and read by the search gate.
#pragma once

#include <QString>

#include <cstdint>

enum tHealthState : std::uint8_t {
    hsUndefined = 0,
    hsOK = 1,
    hsMinor = 2,
    hsMajor = 3,
    hsGood = 4,
    hsFair = 5,
    hsCritical = 6,
};

// Problem bits k = 1..kLastHealthProblem; bit k has the value 2^(k-1).
enum tHealthProblem : int {
    hpNoDictionary = 1,
    hpNoTips = 2,
    hpNoHelp = 3,
    hpNoDesCode = 4,
    hpNoPlname = 5,
    hpNoDescr = 6,
    hpNoDbfFiles = 7,
    hpNoFamilyTable = 8,
    hpNoNameTable = 9,
    hpNoLabels = 10,
    hpNoNotes = 11,
    hpBadPrefs = 12, // the preferences file could not be read: defaults are used
};
constexpr int kLastHealthProblem = hpBadPrefs;

class THealthStatus {
public:
    tHealthState State() const { return m_state; }
    std::uint32_t Problems() const { return m_problems; }

    void SetHealthOK() { m_state = hsOK; }
    // Any state other than Undefined and Major becomes Minor.
    void SetHealthMinor();
    void SetHealthMajor();
    void SetState(tHealthState s) { m_state = s; }
    // Index 0 clears every bit; 1..kLastHealthProblem sets that bit.
    void SetHealthProbs(int index);
    bool HasProblem(int index) const;

    // The final mapping after loading: OK becomes Good when dictionaries, tips
    // and help are all there, else Fair; Minor becomes Fair; anything else Critical.
    void Finalise(bool extrasAvailable);

    // A search may start only in OK, Good or Fair.
    bool SearchAllowed() const { return m_state == hsOK || m_state == hsGood || m_state == hsFair; }

    static QString StateName(int state);   // "???" above 6
    static QString ProblemText(int index); // texts of bits 1..kLastHealthProblem
    // The problem texts of the set bits joined by ", ", or "All OK".
    QString ProblemList() const;

private:
    tHealthState m_state = hsUndefined;
    std::uint32_t m_problems = 0;
};
