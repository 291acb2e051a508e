// The candidate-generation commands: START Generation, Retrieve Selected Number and the segment view.
#pragma once

namespace gen {

// START Generation (20): checks the parameters, builds candidates until one is accepted, the attempt
// limit is reached or STOP is ticked, and reports the outcome.
void StartGeneration();
// Retrieve Selected Number (49): rebuilds the number of the selected results line from its seed.
void RecreateSelectedNumber();
// The preset segments list (65).
void SelectSegmentPreset();
// "< Digit Statistics" (66).
void ShowDigitStatistics();

}  // namespace gen
