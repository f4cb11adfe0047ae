// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of brumotimer-cli, one file each; each takes the arguments
// after its name and returns the exit status.
#pragma once

namespace brumo::cli {

int Ports(int argc, char** argv);
int Find(int argc, char** argv);
int Measure(int argc, char** argv);
int Show(int argc, char** argv);
int Render(int argc, char** argv);
int Recover(int argc, char** argv);
int DemoSettings(int argc, char** argv);
int Library(int argc, char** argv);
int Session(int argc, char** argv);
int Report(int argc, char** argv);
int Export(int argc, char** argv);

}  // namespace brumo::cli
