#pragma once

// Voxel model files (Content/Models/**/*.vmodel): text, one statement a line. '#' starts a comment
// that runs to the end of its line; blank lines are skipped.
//
//   vmodel 1                     first statement: the format and its version
//   size 8 10 30                 cells along X, Y and Z, 1 to 255 each (required)
//   voxelsize 6                  centimetres per cell, above 0 (required)
//   anchor 0.5 0.5 0             optional: the point of the grid's box, in fractions of its size, that
//                                lands on the mesh's origin (default 0.5 0.5 0: centre of the bottom)
//   offset 0 0 0                 optional: centimetres added after the anchor (default 0 0 0)
//   mesher greedy                optional: greedy (default) or outsidefaces
//   fps 8                        optional: makes the model an animation of its frames, shown at this rate
//   color w D8C8A8               a palette entry: one character (not '.' or '#'), a colour as hex RRGGBB
//   color m 5A6470 metallic=0.9 roughness=0.3   (sRGB) and optional material values: roughness and
//                                specular (default 0.8 and 0.3), metallic and emissive (default 0); each
//                                from 0 to 1, emissive up to 64. Entries get palette indices 1, 2, 3 ...
//                                in the order they are written.
//   frame                        starts a frame; a model without any has one frame
//   layer 0                      the cells of the plane z = 0: the next SizeY lines are its rows,
//   ..ww..ww                     y = 0 first, each SizeX characters, x = 0 first, '.' an empty cell.
//                                Every frame holds each layer 0 to SizeZ - 1 exactly once, in any order.
//
// Every statement but frame, layer and the rows belongs before the first frame or layer. A file that
// breaks a rule is refused whole, with one message naming the file, the line and the field.

#include "CoreMinimal.h"
#include "VoxelModel.h"

#include <string>

class FVoxelModelFile
{
public:
	// Parses the text of a model. ShownName is the file as messages name it.
	static bool Parse(const std::string& Text, const FString& ShownName, FVoxelModel& OutModel, FString& OutError);
	static bool Load(const FString& Filename, FVoxelModel& OutModel, FString& OutError);

	// The text of a model, which Parse reads back as the same model. Header is written as comment lines
	// above it. Fails for a model whose palette symbols cannot be written.
	static bool Format(const FVoxelModel& Model, const FString& Header, std::string& OutText, FString& OutError);
	// Writes the text through a temporary file and a rename, creating missing folders.
	static bool Save(const FVoxelModel& Model, const FString& Header, const FString& Filename, FString& OutError);

	static constexpr const TCHAR* Extension = TEXT(".vmodel");
	static constexpr char EmptySymbol = '.';
};
