"""What the saddle groups' tables share: the conditions of a main pipe and
the wording of a "greater than 0" condition."""

from figdata import Condition, greater_zero


PIPE_DIAMETER = greater_zero("outside diameter of the pipe", "Der Außendurchmesser des Rohres", "pipediameter")
PIPE_WALL = Condition("The wall thickness of the pipe must be greater than 0.",
              "Die Wandstärke des Rohres muss größer als 0 sein.", "pipewall")
PIPE_LENGTH = greater_zero("length of the pipe", "Die Länge des Rohres", "pipelength")
PIPE_DIAMETER_WALL = Condition("The outside diameter of the pipe must be greater than twice its wall thickness.",
                       "Der Außendurchmesser des Rohres muss größer als die doppelte Wandstärke sein.",
                       "pipediameterwall")
