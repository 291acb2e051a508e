// The commands of the "Other functions" settings: the limits list, Apply and SET (work directory).
#pragma once

namespace shell {

// The limits list (108): shows the chosen limit's value in field 109 and enables Apply.
void SelectLimit();
// Apply (110): stores field 109 as the chosen limit (its default when outside the range), reports it.
void ApplyLimit();
// SET (84): the folder dialog for the work directory.
void ChooseWorkDirectory();

}  // namespace shell
