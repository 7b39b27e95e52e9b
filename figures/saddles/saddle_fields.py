"""What the saddle groups' tables share: the conditions of a main pipe and
the wording of a "greater than 0" condition."""

from figdata import Condition


def C(en, de, key):
    return Condition(en, de, key)


def greater_zero(key, en, de):
    return C("The %s must be greater than 0." % en, "%s muss größer als 0 sein." % de, key)


PIPE_DIAMETER = greater_zero("pipediameter", "outside diameter of the pipe", "Der Außendurchmesser des Rohres")
PIPE_WALL = C("The wall thickness of the pipe must be greater than 0.",
              "Die Wandstärke des Rohres muss größer als 0 sein.", "pipewall")
PIPE_LENGTH = greater_zero("pipelength", "length of the pipe", "Die Länge des Rohres")
PIPE_DIAMETER_WALL = C("The outside diameter of the pipe must be greater than twice its wall thickness.",
                       "Der Außendurchmesser des Rohres muss größer als die doppelte Wandstärke sein.",
                       "pipediameterwall")
